#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "actions/system_groups.h"
#include "actions/system_items.h"
#include "builtins/standard_registry.h"

namespace brindlet {
namespace {

std::shared_ptr<const SystemServices> noServices() { return std::make_shared<const SystemServices>(); }

std::vector<std::string> keysOf(const std::vector<ParamSpec>& params) {
  std::vector<std::string> keys;
  for (const ParamSpec& param : params) keys.push_back(param.key);
  return keys;
}

std::vector<std::string> keysOf(const std::vector<OutputSpec>& outputs) {
  std::vector<std::string> keys;
  for (const OutputSpec& output : outputs) keys.push_back(output.key);
  return keys;
}

struct ActionRow {
  std::string type, name, icon, category, namePrefix;
  bool readOnly;
  std::vector<std::string> params, outputs;
};

void expectRow(const ActionDefinition& action, const ActionRow& row) {
  const ActionDescriptor& d = action.descriptor;
  EXPECT_EQ(d.type, row.type);
  EXPECT_EQ(d.name, row.name) << row.type;
  EXPECT_EQ(d.icon, row.icon) << row.type;
  EXPECT_EQ(d.category, row.category) << row.type;
  EXPECT_EQ(d.namePrefix, row.namePrefix) << row.type;
  EXPECT_EQ(d.readOnly, row.readOnly) << row.type;
  EXPECT_EQ(keysOf(d.params), row.params) << row.type;
  EXPECT_EQ(keysOf(d.outputs), row.outputs) << row.type;
  EXPECT_FALSE(d.hasChildren || d.hasElse) << row.type;
  EXPECT_TRUE(d.apps.empty()) << row.type;
  EXPECT_TRUE(action.run) << row.type;
}

std::vector<std::string> typesOf(const std::vector<ActionDefinition>& actions) {
  std::vector<std::string> types;
  for (const ActionDefinition& action : actions) types.push_back(action.descriptor.type);
  return types;
}

// Every action a group declares reaches the catalogue, once, runnable, and the system actions
// keep their groups' order.
TEST(SystemItems, EveryActionAGroupDeclaresIsInTheCatalogueInItsGroupsOrder) {
  const SystemItems::SharedServices services = noServices();
  const Registry registry = SystemItems::withSystem(services);
  std::vector<std::string> ordered;
  for (auto group : {SystemItems::appActions, SystemItems::interactionActions, SystemItems::settingsActions,
                     SystemItems::calendarActions, SystemItems::accessibilityActions}) {
    for (const ActionDefinition& declared : group(services)) {
      const ActionDefinition* found = registry.action(declared.descriptor.type);
      ASSERT_NE(found, nullptr) << declared.descriptor.type;
      EXPECT_EQ(found->descriptor.name, declared.descriptor.name) << declared.descriptor.type;
      EXPECT_TRUE(found->run) << declared.descriptor.type;
      ordered.push_back(declared.descriptor.type);
    }
  }
  const std::vector<std::string> all = typesOf(registry.actions());
  const std::vector<std::string> builtIn = typesOf(Builtins::standardRegistry().actions());
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(builtIn.size())), builtIn);
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(builtIn.size()), all.end()), ordered);
  const std::vector<std::string> system = typesOf(SystemItems::actions(services));
  EXPECT_EQ(system, std::vector<std::string>(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(system.size())));
}

TEST(SystemItems, DefaultsOnlyWhenRulesAndKnownValues) {
  const std::vector<ActionDefinition> actions = SystemItems::actions(noServices());
  const auto param = [&](std::string_view type, std::string_view key) {
    for (const ActionDefinition& a : actions) {
      if (a.descriptor.type != type) continue;
      for (const ParamSpec& p : a.descriptor.params) {
        if (p.key == key) return p;
      }
    }
    throw std::logic_error("no such setting");
  };
  EXPECT_EQ(param("notification", "title").defaultValue, Value("Brindlet"));
  EXPECT_EQ(param("notification", "onClick").help,
            "Works when Brindlet's notifications are allowed in your desktop's settings \u203A Notifications");
  EXPECT_EQ(param("alert", "buttons").defaultValue, Value("OK, Cancel"));
  EXPECT_EQ(param("playSound", "sound").kind.choices().size(), 28u);
  EXPECT_EQ(param("playSound", "sound").kind.choices().back(),
            (Choice{.value = "file", .label = "Your Own Sound File", .section = "Yours"}));
  EXPECT_EQ(param("convertImage", "quality").onlyWhen,
            (ParamSpec::OnlyWhen{.key = "format", .values = {"jpeg", "heic", "keep"}}));
  EXPECT_EQ(param("keepAwake", "minutes").defaultValue, Value(60));
  EXPECT_EQ(param("keepAwake", "minutes").phrase, "{} min");
  EXPECT_EQ(param("composePost", "server").onlyWhen, (ParamSpec::OnlyWhen{.key = "channel", .values = {"mastodon"}}));
  const ActionDefinition& alert = actions[8];
  ASSERT_TRUE(alert.descriptor.outputs[0].values);
  EXPECT_EQ(*alert.descriptor.outputs[0].values, OutputValues::listIn("buttons"));
}

TEST(SystemItems, TheConditionsInCatalogueOrder) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"frontmostApp", {"app"}}, {"appRunning", {"app"}},
      {"wifi", {"ssid"}},        {"soundOutput", {"name"}},
      {"power", {"source"}},     {"battery", {"comparison", "level"}},
      {"idle", {"comparison", "minutes"}}, {"timeRange", {"start", "end", "weekdays"}}};
  const std::vector<ConditionDefinition> conditions = SystemItems::conditions(noServices());
  ASSERT_EQ(conditions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(conditions[i].descriptor.type, expected[i].first);
    EXPECT_EQ(keysOf(conditions[i].descriptor.params), expected[i].second) << expected[i].first;
    EXPECT_TRUE(conditions[i].evaluate) << expected[i].first;
  }
}

TEST(SystemItems, WithSystemAddsEverythingAfterTheBuiltInsEachTime) {
  const Registry first = SystemItems::withSystem(noServices());
  const Registry second = SystemItems::withSystem(noServices());
  const Registry standard = Builtins::standardRegistry();
  ASSERT_EQ(first.actions().size(), 50u);
  ASSERT_EQ(standard.actions().size(), 22u);
  EXPECT_EQ(first.actions().size(), second.actions().size());
  EXPECT_EQ(first.actions()[22].descriptor.type, "openApp");
  EXPECT_EQ(first.actions()[42].descriptor.type, "showCalendar");
  EXPECT_EQ(first.actions()[43].descriptor.type, "createEvent");
  EXPECT_EQ(first.actions().back().descriptor.type, "readWindow");
  EXPECT_EQ(first.triggers().size(), 28u);
  ASSERT_EQ(first.conditions().size(), 9u);
  EXPECT_EQ(first.conditions().front().descriptor.type, "variable");
  // One type id, two distinct entries.
  ASSERT_NE(first.action("frontmostApp"), nullptr);
  ASSERT_NE(first.condition("frontmostApp"), nullptr);
  EXPECT_EQ(first.condition("frontmostApp")->descriptor.name, "Frontmost App");
}

TEST(SystemItems, TheActionsThatControlOtherAppsComeLast) {
  const std::vector<ActionRow> expected = {
      {"menuItem", "Choose Menu Item", "filemenu.and.selection", "Control Other Apps", "menu", false, {"path", "app"}, {}},
      {"pressButton", "Press Button", "cursorarrow.click", "Control Other Apps", "button", false, {"title", "app"}, {}},
      {"pressKeys", "Press Keys", "command", "Control Other Apps", "keys", false, {"keys"}, {}},
      {"typeText", "Type Text", "keyboard", "Control Other Apps", "type", false, {"text"}, {}},
      {"moveWindow", "Move Window", "rectangle.split.2x1", "Control Other Apps", "window", false, {"layout", "app"}, {}},
      {"readWindow", "Read Window", "text.viewfinder", "Control Other Apps", "window", true, {"app"},
       {"title", "text", "app", "bundleID"}},
  };
  const Registry registry = SystemItems::withSystem(noServices());
  const std::vector<ActionDefinition>& actions = registry.actions();
  ASSERT_EQ(actions.size(), 50u);
  for (std::size_t i = 0; i < expected.size(); ++i) expectRow(actions[44 + i], expected[i]);
  const ParamSpec& layout = registry.action("moveWindow")->descriptor.params.front();
  EXPECT_EQ(layout.defaultValue, Value("leftHalf"));
  std::vector<std::string> layouts;
  for (const Choice& choice : layout.kind.choices()) layouts.push_back(choice.value + " " + choice.label);
  EXPECT_EQ(layouts, (std::vector<std::string>{"leftHalf Left half", "rightHalf Right half", "topHalf Top half",
                                               "bottomHalf Bottom half", "fill Fill the screen",
                                               "center Centre (same size)"}));
  const ParamSpec& path = registry.action("menuItem")->descriptor.params.front();
  EXPECT_EQ(path.placeholder, "File > Export\u2026");
  EXPECT_TRUE(path.required);
  EXPECT_EQ(registry.action("readWindow")->descriptor.params.front().placeholder, "Whichever app is in front");
}

TEST(SystemItems, ASingleActionIsTheOneTheCatalogueHolds) {
  const Registry registry = SystemItems::withSystem(noServices());
  for (const ActionDefinition& definition : registry.actions()) {
    const auto found = SystemItems::action(definition.descriptor.type, noServices);
    ASSERT_TRUE(found) << definition.descriptor.type;
    EXPECT_EQ(found->descriptor.name, definition.descriptor.name);
  }
  EXPECT_FALSE(SystemItems::action("nonesuch", noServices));
  // A built-in action is found without the desktop's services.
  EXPECT_TRUE(SystemItems::action("calculate", []() -> std::shared_ptr<const SystemServices> {
    throw std::logic_error("the services were made");
  }));
}

}  // namespace
}  // namespace brindlet
