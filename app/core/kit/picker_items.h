#pragma once
// The entries of the item picker (everything a trigger, condition or step can be added from)
// and its rules: which entries match what the person typed, the order of the headings they are
// listed under, and the listing itself, where names that match come before other matches.
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/theme_rules.h"

namespace brindlet {

struct PickerItem {
  std::string id{};        // what the caller gets back: the type id
  std::string name{};      // the row's first line, searched
  std::string summary{};   // the row's second line, searched
  std::string icon{};      // the badge's symbol
  std::string category{};  // the heading it is listed under, searched; may be empty
  Theme::ThemeColor tint = Theme::ThemeColor::gray;
};

namespace PickerItems {

// The items whose name, summary or category contains the query (trimmed of spaces and tabs at
// both ends), ignoring case in the person's locale, in their given order; all of them for a
// query that is empty once trimmed.
std::vector<const PickerItem*> filtered(const std::vector<PickerItem>& items, std::string_view query);

// The headings of those items, in order: the empty category first, then the known order (the
// action categories, then the trigger headings), then any other in the order the items list it.
std::vector<std::string> categories(const std::vector<const PickerItem*>& shown);

struct Section {
  std::string heading;  // empty: listed without a heading
  std::vector<const PickerItem*> items;
  bool operator==(const Section&) const = default;
};

// What the list shows for the query: the matching items under their headings in the order of
// `categories`, except that headings holding an item whose name matches come before those
// holding only items that match by summary or category, and within a heading the items whose
// name matches come first (each group in the given order). So whenever a name matches, the
// first item listed is one whose name does.
std::vector<Section> listed(const std::vector<PickerItem>& items, std::string_view query);

}  // namespace PickerItems

}  // namespace brindlet
