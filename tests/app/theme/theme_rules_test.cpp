// The theme's plain rules: tints, palette names, trigger headings, a macro's style, the stored
// appearance choice.
#include "core/theme/theme_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "builtins/standard_registry.h"
#include "core/theme/appearance_choice.h"
#include "stores/user_defaults.h"

namespace brindlet {
namespace {

using Theme::ThemeColor;

// Matching takes the whole name with its capitals: "Flow" is orange, while "flow" falls through to
// cyan, as an unlisted name such as "My Plugin" does. An empty category is told apart from an
// unknown one and comes out gray.
TEST(Theme, TintsCategoriesByExactName) {
  const std::pair<const char*, ThemeColor> cases[] = {
      {"Flow", ThemeColor::orange},       {"Variables", ThemeColor::purple}, {"Scripts", ThemeColor::indigo},
      {"Apps", ThemeColor::blue},         {"System", ThemeColor::teal},      {"Interaction", ThemeColor::pink},
      {"Files & Web", ThemeColor::green}, {"Control Other Apps", ThemeColor::brown},
      {"", ThemeColor::gray},             {"Mail and calendar", ThemeColor::cyan},
      {"flow", ThemeColor::cyan},         {"My Plugin", ThemeColor::cyan},
  };
  for (const auto& [category, tint] : cases) EXPECT_EQ(Theme::tint(category), tint) << category;
}

// A miss is std::nullopt and not some default colour, so a caller can tell a bad name from a real
// one and fall back by its own rule. The size and the two ends are fixed here, so adding a colour,
// or changing the first or last, means changing these lines too.
TEST(Theme, NamesPaletteColoursExactly) {
  EXPECT_EQ(Theme::colorNamed("gray"), ThemeColor::gray);
  EXPECT_EQ(Theme::colorNamed("blue"), ThemeColor::blue);
  EXPECT_EQ(Theme::colorNamed("Blue"), std::nullopt);
  EXPECT_EQ(Theme::colorNamed(""), std::nullopt);
  ASSERT_EQ(Theme::palette().size(), 13U);
  EXPECT_EQ(Theme::palette().front().name, "blue");
  EXPECT_EQ(Theme::palette().back().name, "gray");
}

TEST(Theme, GroupsTriggerTypesOnceEach) {
  EXPECT_EQ(Theme::triggerGroup("payment"), "Money");
  EXPECT_EQ(Theme::triggerGroup("startup"), "Advanced");
  EXPECT_EQ(Theme::triggerGroup("plugin:slack.message"), std::nullopt);
  EXPECT_EQ(Theme::triggerGroup("Time"), std::nullopt);
  // insert().second is false for a type that is already in the set, so a type listed twice, in one
  // group or across two, fails and is named in the message.
  std::set<std::string_view> seen;
  for (const auto& group : Theme::triggerGroups()) {
    for (const auto type : group.types) EXPECT_TRUE(seen.insert(type).second) << type;
  }
}

// Icon and colour are settled separately. In these cases the icon is the macro's own, else its
// trigger's, else its action's, else bolt.fill; the colour is an exact palette name, else the
// category of the first enabled action past an "if", else orange for the trigger, else brand. So
// "teal" with a hotkey and a shell step gives the trigger's keyboard in teal.
TEST(Theme, StylesAMacroFromItsChoicesElseWhatItDoes) {
  const Registry registry = Builtins::standardRegistry();
  const auto step = [](std::string type, bool enabled = true) {
    Step s;
    s.type = std::move(type);
    s.isEnabled = enabled;
    return s;
  };
  TriggerConfig hotkey;
  hotkey.type = "hotkey";
  const struct {
    const char* what;
    std::string icon, color;
    bool withTrigger;
    std::vector<Step> steps;
    Theme::Style style;
  } cases[] = {
      {"nothing at all", "", "", false, {}, {"bolt.fill", ThemeColor::brand}},
      {"a trigger only", "", "", true, {}, {"keyboard", ThemeColor::orange}},
      {"a disabled action counts for nothing", "", "", true, {step("shell", false)},
       {"keyboard", ThemeColor::orange}},
      {"the first real action's category", "star.fill", "", true, {step("if"), step("shell")},
       {"star.fill", ThemeColor::indigo}},
      {"a chosen colour wins", "", "teal", true, {step("shell")}, {"keyboard", ThemeColor::teal}},
      {"a colour in other capitals is no choice", "", "Teal", false, {step("shell")},
       {"terminal", ThemeColor::indigo}},
  };
  for (const auto& c : cases) {
    Macro macro;
    macro.icon = c.icon;
    macro.color = c.color;
    if (c.withTrigger) macro.triggers = {hotkey};
    macro.actions = c.steps;
    EXPECT_EQ(Theme::style(macro, registry), c.style) << c.what;
  }
}

TEST(AppearanceChoice, ReadsOnlyExactWordsFromTheDefaults) {
  // The random part of the name keeps test runs side by side from sharing one defaults file.
  const auto folder = std::filesystem::temp_directory_path() / ("appearance-" + Uuid::random().string());
  UserDefaults defaults(folder / "defaults.json");
  // Nothing has been stored yet: a missing key reads as system, just as an unknown word or a value
  // that isn't text does below.
  EXPECT_EQ(savedAppearance(defaults), AppearanceChoice::system);
  const std::pair<Value, AppearanceChoice> cases[] = {
      {Value("dark"), AppearanceChoice::dark},     {Value("light"), AppearanceChoice::light},
      {Value("Dark"), AppearanceChoice::system},   {Value(""), AppearanceChoice::system},
      {Value("system"), AppearanceChoice::system}, {Value(true), AppearanceChoice::system},
  };
  for (const auto& [stored, choice] : cases) {
    defaults.set(appearanceKey, stored);
    EXPECT_EQ(savedAppearance(defaults), choice) << stored.stringValue();
  }
  defaults.remove(appearanceKey);
  EXPECT_EQ(savedAppearance(defaults), AppearanceChoice::system);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace brindlet
