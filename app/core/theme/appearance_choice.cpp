/*
 * Reads the stored appearance without failing: a missing value, one that isn't text and an unknown
 * word each fall back to the system.
 */
#include "core/theme/appearance_choice.h"

#include "stores/user_defaults.h"

namespace brindlet {

AppearanceChoice savedAppearance(const UserDefaults& defaults) {
  const auto stored = defaults.value(appearanceKey);
  const std::string* text = stored ? stored->stringPayload() : nullptr;
  if (text == nullptr) return AppearanceChoice::system;
  return appearanceChoices.fromRaw(*text).value_or(AppearanceChoice::system);
}

}  // namespace brindlet
