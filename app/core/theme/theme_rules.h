#pragma once
// The colours and headings the whole interface agrees on, as plain values: which named colour a
// category, a trigger, a condition or a macro is drawn in, the thirteen colours a person may
// give a macro, and the order of the pickers' headings. What each named colour looks like in
// the light and the dark appearance is decided by gui/theme.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/registry.h"
#include "model/macro.h"

namespace brindlet::Theme {

// The system colours, in the palette's order, and the application's own brand colour.
enum class ThemeColor { blue, indigo, purple, pink, red, orange, yellow, green, mint, teal, cyan, brown, gray, brand };

inline constexpr ThemeColor trigger = ThemeColor::orange;
inline constexpr ThemeColor condition = ThemeColor::green;

struct PaletteEntry {
  std::string_view name;  // what a macro stores in `color`
  ThemeColor color;
};

// The colours a macro may be given, in the order the style picker shows them.
const std::array<PaletteEntry, 13>& palette();

// The category of the system actions that work other apps' menus, buttons and windows.
inline constexpr std::string_view controlOtherApps = "Control Other Apps";

// Action categories in the order pickers list them.
const std::vector<std::string_view>& categoryOrder();

struct TriggerGroup {
  std::string_view heading;
  std::vector<std::string_view> types;
};
// The headings trigger types are listed under, in order; each type once.
const std::vector<TriggerGroup>& triggerGroups();

// The tint of an action category (exact comparison); cyan for any category it doesn't know.
ThemeColor tint(std::string_view category);
// The palette colour of that exact name, or nothing.
std::optional<ThemeColor> colorNamed(std::string_view name);
// The heading a trigger type is listed under, or nothing (plugin triggers among others).
std::optional<std::string_view> triggerGroup(std::string_view type);

struct Style {
  std::string icon;  // a symbol name
  ThemeColor tint;
  bool operator==(const Style&) const = default;
};
// The icon and tint a macro is drawn with everywhere: its own choices where it made them, else
// those of what it does.
Style style(const Macro& macro, const Registry& registry);

}  // namespace brindlet::Theme
