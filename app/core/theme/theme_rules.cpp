/*
 * Decides the icon, colours and headings from fixed tables and a chain of fallbacks. The tables
 * are function statics, built on first use and then shared, so the references and views handed out
 * stay valid. A macro's style comes from its own choices first, then from the category of what it
 * does, through the same tint table that colours the categories.
 */
#include "core/theme/theme_rules.h"

#include <algorithm>

#include "builtins/category.h"
#include "logic/macro_style.h"
#include "core/linux_wording.h"

namespace brindlet::Theme {

// The brand colour is left out, so colorNamed("brand") gives nothing and a macro can't choose it
// by name.
const std::array<PaletteEntry, 13>& palette() {
  static const std::array<PaletteEntry, 13> entries{{
      {"blue", ThemeColor::blue},
      {"indigo", ThemeColor::indigo},
      {"purple", ThemeColor::purple},
      {"pink", ThemeColor::pink},
      {"red", ThemeColor::red},
      {"orange", ThemeColor::orange},
      {"yellow", ThemeColor::yellow},
      {"green", ThemeColor::green},
      {"mint", ThemeColor::mint},
      {"teal", ThemeColor::teal},
      {"cyan", ThemeColor::cyan},
      {"brown", ThemeColor::brown},
      {"gray", ThemeColor::gray},
  }};
  return entries;
}

const std::vector<std::string_view>& categoryOrder() {
  static const std::vector<std::string_view> order{Category::apps, Category::interaction, Category::system,
                                                   Category::filesAndWeb, controlOtherApps, Category::flow,
                                                   Category::variables, Category::scripts};
  return order;
}

// The types are matched exactly by triggerGroup, so a new trigger type has no heading until it is
// added here. "idle", for example, is found in the first group and gives "You".
const std::vector<TriggerGroup>& triggerGroups() {
  static const std::vector<TriggerGroup> groups{
      {"You", {"hotkey", "typedText", "idle", "location"}},
      {"Time", {"time", "interval", "timer", "calendarEvent"}},
      {"Mail and calendar", {"mail", "calendarInvite"}},
      {"Money", {"payment"}},
      {"Apps and files", {"app", "window", "file"}},
      {LinuxWording::computerGroup,
       {"wifi", "network", "power", "battery", "display", "volume", "audioOutput", "media", "system", "appearance"}},
      {"Advanced", {"macro", "notification", "startup"}},
  };
  return groups;
}

ThemeColor tint(std::string_view category) {
  struct Row {
    std::string_view category;
    ThemeColor tint;
  };
  // The empty category has a row of its own and gives gray, while a category with no row gives
  // cyan.
  static const std::array<Row, 9> rows{{
      {Category::flow, ThemeColor::orange},
      {Category::variables, ThemeColor::purple},
      {Category::scripts, ThemeColor::indigo},
      {Category::apps, ThemeColor::blue},
      {Category::system, ThemeColor::teal},
      {Category::interaction, ThemeColor::pink},
      {Category::filesAndWeb, ThemeColor::green},
      {controlOtherApps, ThemeColor::brown},
      {"", ThemeColor::gray},
  }};
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.category == category; });
  return row == rows.end() ? ThemeColor::cyan : row->tint;
}

std::optional<ThemeColor> colorNamed(std::string_view name) {
  const auto& entries = palette();
  const auto entry =
      std::find_if(entries.begin(), entries.end(), [&](const PaletteEntry& e) { return e.name == name; });
  if (entry == entries.end()) return std::nullopt;
  return entry->color;
}

std::optional<std::string_view> triggerGroup(std::string_view type) {
  for (const TriggerGroup& group : triggerGroups()) {
    if (std::find(group.types.begin(), group.types.end(), type) != group.types.end()) return group.heading;
  }
  return std::nullopt;
}

// Icon and tint are settled separately: a macro with no icon and the colour "teal" gets the
// automatic icon with a teal tint.
Style style(const Macro& macro, const Registry& registry) {
  std::string icon = macro.icon.empty() ? MacroStyle::automaticIcon(macro, registry) : macro.icon;
  // An empty or unknown colour name isn't an error; it falls through to the category's tint.
  if (const auto chosen = colorNamed(macro.color)) return {std::move(icon), *chosen};
  if (const auto category = MacroStyle::automaticCategory(macro, registry)) return {std::move(icon), tint(*category)};
  // With no category to go by, a macro that has triggers takes the trigger colour, orange, and one
  // without any takes the brand colour.
  return {std::move(icon), macro.triggers.empty() ? ThemeColor::brand : trigger};
}

}  // namespace brindlet::Theme
