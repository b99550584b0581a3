/*
 * Checks which icon and category a macro is given when they are derived from its triggers and
 * steps. Each case is a small macro whose type strings are looked up in logicRegistry, so the
 * expected values depend on the descriptors there.
 */
#include "logic/macro_style.h"

#include <gtest/gtest.h>

#include "engine/logic/logic_registry.h"
#include "engine/model/macro_builders.h"

namespace brindlet {
namespace {

// The name stays unset, since the cases here turn on type, enabled state and nesting.
Step stepOfType(std::string type, bool enabled = true, std::vector<Step> children = {}) {
  Step s;
  s.type = std::move(type);
  s.isEnabled = enabled;
  s.children = std::move(children);
  return s;
}

using testing::makeTrigger;

TEST(MacroStyle, ChoosesIconAndCategory) {
  const Registry registry = testing::logicRegistry();
  // Icon and category are judged separately: a trigger can supply the icon, while the category
  // comes from steps alone and is empty without a known, enabled one. With alarm and echo, the
  // icon is "alarm" but the category is echo's "Testing". Flow and variable steps count only if no
  // other step is found, even one nested inside them.
  const struct {
    const char* what;
    std::vector<TriggerConfig> triggers;
    std::vector<Step> steps;
    std::string icon;
    std::optional<std::string> category;
  } cases[] = {
      {"the first trigger's icon wins", {makeTrigger("alarm")}, {stepOfType("echo")}, "alarm", "Testing"},
      {"a trigger without icon is passed over", {makeTrigger("event"), makeTrigger("ping")}, {},
       "dot.radiowaves.left.and.right", std::nullopt},
      {"an unknown trigger is passed over", {makeTrigger("nothing")}, {stepOfType("pick")}, "paintpalette",
       "Testing"},
      {"the real step inside flow", {}, {stepOfType("if", true, {stepOfType("setVariable"), stepOfType("pick")})},
       "paintpalette", "Testing"},
      {"only flow and variables: the first", {}, {stepOfType("setVariable"), stepOfType("if")}, "equal.square",
       "Variables"},
      {"disabled steps count for nothing", {}, {stepOfType("pick", false), stepOfType("group")},
       "square.stack", "Flow"},
      {"nothing known", {makeTrigger("event")}, {stepOfType("pick", false), stepOfType("unknown")}, "bolt.fill",
       std::nullopt},
  };
  for (const auto& c : cases) {
    Macro macro;
    macro.triggers = c.triggers;
    macro.actions = c.steps;
    EXPECT_EQ(MacroStyle::automaticIcon(macro, registry), c.icon) << c.what;
    EXPECT_EQ(MacroStyle::automaticCategory(macro, registry), c.category) << c.what;
  }
}

}  // namespace
}  // namespace brindlet
