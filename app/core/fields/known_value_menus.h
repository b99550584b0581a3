#pragma once
// What the known-value and device fields show: their menu's title and items, and when the
// free-text field beside the menu is shown.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/choice.h"
#include "catalogue/param_kind.h"

namespace brindlet::KnownValueMenus {

// One item of either menu; `value` nothing for "Other…", which starts typing a value.
struct Item {
  std::string text;
  std::optional<std::string> value;
  bool checked = false;
  bool dividerBefore = false;
  friend bool operator==(const Item&, const Item&) = default;
};

// A known-value field: whether the text is exactly one of the choices' values.
bool isChoice(const std::vector<Choice>& choices, const std::string& text);
// The chosen choice's label, "Choose" for an empty text, "Other" for any other text.
std::string knownTitle(const std::vector<Choice>& choices, const std::string& text);
// Every choice, then "Other…".
std::vector<Item> knownItems(const std::vector<Choice>& choices, const std::string& text);
// Whether the free-text field shows: after "Other…", and always for a text that is no choice.
bool showsTextField(const std::vector<Choice>& choices, const std::string& text, bool typing);

// A device field: the placeholder, else "Any " and the kind's noun.
std::string anyText(DeviceKind kind, const std::string& placeholder);
// The name, else the any-text.
std::string deviceTitle(DeviceKind kind, const std::string& placeholder, const std::string& name);
// The any-item, the names present now, the stored name when it is none of them, "Other…".
std::vector<Item> deviceItems(DeviceKind kind, const std::string& placeholder, const std::string& name,
                              const std::vector<std::string>& available);

}  // namespace brindlet::KnownValueMenus
