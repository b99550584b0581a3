/*
 * Separates a device setting's current value from the names present, and tells whether an unlisted
 * value still occurs inside one of them.
 */
#include "catalogue/device_choices.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet {

DeviceChoices::DeviceChoices(std::vector<std::string> names, std::string_view current)
    : available(std::move(names)) {
  std::string_view trimmed = text::trimmedWhitespaceAndNewlines(current);
  const bool listed = std::any_of(available.begin(), available.end(), [&](const std::string& name) {
    return text::canonicallyEqual(name, trimmed);
  });
  // A blank or listed value leaves other unset, so otherMatchesSomething() returns false.
  if (!trimmed.empty() && !listed) other = std::string(trimmed);
}

bool DeviceChoices::otherMatchesSomething() const {
  if (!other) return false;
  return std::any_of(available.begin(), available.end(), [&](const std::string& name) {
    return text::localizedCaseInsensitiveContains(name, *other);
  });
}

}  // namespace brindlet
