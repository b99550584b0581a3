/*
 * Filters the picker's items, works out their headings and groups them into sections, with
 * `listed` running all three steps. Items are passed along as pointers into the caller's vector,
 * so that vector must outlive the results and stay unchanged while they are used.
 */
#include "core/kit/picker_items.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet::PickerItems {

std::vector<const PickerItem*> filtered(const std::vector<PickerItem>& items, std::string_view query) {
  const std::string_view wanted = text::trimmedSpacesAndTabs(query);
  std::vector<const PickerItem*> shown;
  shown.reserve(items.size());
  for (const PickerItem& item : items) {
    if (wanted.empty() || text::localizedCaseInsensitiveContains(item.name, wanted) ||
        text::localizedCaseInsensitiveContains(item.summary, wanted) ||
        text::localizedCaseInsensitiveContains(item.category, wanted)) {
      shown.push_back(&item);
    }
  }
  return shown;
}

std::vector<std::string> categories(const std::vector<const PickerItem*>& shown) {
  std::vector<std::string> present;
  for (const PickerItem* item : shown) {
    // Keeps each category once, in the order first seen, which the last loop relies on for
    // headings that aren't in the known order.
    if (std::find(present.begin(), present.end(), item->category) == present.end()) present.push_back(item->category);
  }
  const auto isPresent = [&](std::string_view category) {
    return std::find(present.begin(), present.end(), category) != present.end();
  };
  std::vector<std::string_view> known(Theme::categoryOrder().begin(), Theme::categoryOrder().end());
  for (const auto& group : Theme::triggerGroups()) known.push_back(group.heading);

  std::vector<std::string> ordered;
  // The known lists are not asked about the empty category, and the last loop skips it, so it is
  // placed here.
  if (isPresent("")) ordered.emplace_back();
  for (const std::string_view category : known) {
    if (isPresent(category)) ordered.emplace_back(category);
  }
  for (const std::string& category : present) {
    if (!category.empty() && std::find(known.begin(), known.end(), category) == known.end()) ordered.push_back(category);
  }
  return ordered;
}

std::vector<Section> listed(const std::vector<PickerItem>& items, std::string_view query) {
  const std::string_view wanted = text::trimmedSpacesAndTabs(query);
  // Uses the same trimmed query as `filtered`. A blank query counts every name as a match, so both
  // partitions below leave the order as it was.
  const auto nameMatches = [wanted](const PickerItem* item) {
    return wanted.empty() || text::localizedCaseInsensitiveContains(item->name, wanted);
  };
  const std::vector<const PickerItem*> shown = filtered(items, query);
  std::vector<Section> sections;
  for (std::string& heading : categories(shown)) {
    Section section{std::move(heading), {}};
    for (const PickerItem* item : shown) {
      if (item->category == section.heading) section.items.push_back(item);
    }
    std::stable_partition(section.items.begin(), section.items.end(), nameMatches);
    sections.push_back(std::move(section));
  }
  // For "mail", a section whose item only mentions mail in its summary moves behind one that holds
  // "Send mail". The partition is stable, so the order from `categories` holds within both groups.
  std::stable_partition(sections.begin(), sections.end(), [&](const Section& section) {
    return std::any_of(section.items.begin(), section.items.end(), nameMatches);
  });
  return sections;
}

}  // namespace brindlet::PickerItems
