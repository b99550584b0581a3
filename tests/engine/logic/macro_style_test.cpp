#include "logic/macro_style.h"

#include <gtest/gtest.h>

#include "engine/logic/logic_registry.h"

namespace brindlet {
namespace {

Step step(std::string type, bool enabled = true, std::vector<Step> children = {}) {
  Step s;
  s.type = std::move(type);
  s.isEnabled = enabled;
  s.children = std::move(children);
  return s;
}

TriggerConfig trigger(std::string type) {
  TriggerConfig t;
  t.type = std::move(type);
  return t;
}

TEST(MacroStyle, ChoosesIconAndCategory) {
  const Registry registry = testing::logicRegistry();
  const struct {
    const char* what;
    std::vector<TriggerConfig> triggers;
    std::vector<Step> steps;
    std::string icon;
    std::optional<std::string> category;
  } cases[] = {
      {"the first trigger's icon wins", {trigger("alarm")}, {step("echo")}, "alarm", "Testing"},
      {"a trigger without icon is passed over", {trigger("event"), trigger("ping")}, {},
       "dot.radiowaves.left.and.right", std::nullopt},
      {"an unknown trigger is passed over", {trigger("nothing")}, {step("pick")}, "paintpalette",
       "Testing"},
      {"the real step inside flow", {}, {step("if", true, {step("setVariable"), step("pick")})},
       "paintpalette", "Testing"},
      {"only flow and variables: the first", {}, {step("setVariable"), step("if")}, "equal.square",
       "Variables"},
      {"disabled steps count for nothing", {}, {step("pick", false), step("group")},
       "square.stack", "Flow"},
      {"nothing known", {trigger("event")}, {step("pick", false), step("unknown")}, "bolt.fill",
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
