#pragma once
// The person's choice of appearance, stored as its raw text under "Appearance" in the user
// defaults: follow the desktop, always light or always dark.
#include <array>
#include <string_view>

#include "base/enum_table.h"

namespace brindlet {

class UserDefaults;

enum class AppearanceChoice { system, light, dark };

inline constexpr EnumTable appearanceChoices{std::to_array<RawText<AppearanceChoice>>({
    {AppearanceChoice::system, "system"},
    {AppearanceChoice::light, "light"},
    {AppearanceChoice::dark, "dark"},
})};

inline constexpr std::string_view appearanceKey = "Appearance";

// The stored choice: "light" and "dark" exactly, anything else (or nothing) follows the desktop.
AppearanceChoice savedAppearance(const UserDefaults& defaults);

}  // namespace brindlet
