/*
 * Checks that the catalogue SystemItems::withSystem builds is the built-in registry followed by
 * the system's own actions and conditions, in the order their groups declare them. The order tests
 * take their expected lists from the group functions and Builtins::standardRegistry(), so a new
 * item needs no edit there, while other tests pin chosen defaults, labels and choices as literals.
 * Definitions are judged by their descriptors and by whether a callable is set; no action is run
 * and no condition evaluated. The tests share no state, as each makes its own services and
 * registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "actions/system_groups.h"
#include "actions/system_items.h"
#include "builtins/standard_registry.h"

namespace brindlet {
namespace {

// Gives a non-null pointer to a default-constructed SystemServices. Most tests call it, but
// ASingleActionIsTheOneTheCatalogueHolds passes the function itself as a factory, so it must stay
// callable without arguments.
std::shared_ptr<const SystemServices> noServices() { return std::make_shared<const SystemServices>(); }

// Works for actions, conditions and triggers alike, since it needs only descriptor.type. Order and
// duplicates are kept, so comparing two results also catches an entry that moved or was added
// twice.
template <class Definition>
std::vector<std::string> typesOf(const std::vector<Definition>& definitions) {
  std::vector<std::string> types;
  for (const Definition& definition : definitions) types.push_back(definition.descriptor.type);
  return types;
}

// Every action a group declares reaches the catalogue, once, runnable, and the system actions
// keep their groups' order.
TEST(SystemItems, EveryActionAGroupDeclaresIsInTheCatalogueInItsGroupsOrder) {
  const SystemItems::SharedServices services = noServices();
  const Registry registry = SystemItems::withSystem(services);
  std::vector<std::string> ordered;
  // The order of this list is the order the catalogue must have. A new group has to be added at
  // its place here, or the comparison of the catalogue's tail with ordered fails.
  for (auto group : {SystemItems::appActions, SystemItems::interactionActions, SystemItems::settingsActions,
                     SystemItems::calendarActions, SystemItems::accessibilityActions}) {
    for (const ActionDefinition& declared : group(services)) {
      const ActionDefinition* found = registry.action(declared.descriptor.type);
      // Stops the test when the type is missing, because the lines below dereference found.
      ASSERT_NE(found, nullptr) << declared.descriptor.type;
      EXPECT_EQ(found->descriptor.name, declared.descriptor.name) << declared.descriptor.type;
      // Tests only that a callable is set; calling it would perform the action.
      EXPECT_TRUE(found->run) << declared.descriptor.type;
      ordered.push_back(declared.descriptor.type);
    }
  }
  const std::vector<std::string> all = typesOf(registry.actions());
  const std::vector<std::string> builtIn = typesOf(Builtins::standardRegistry().actions());
  // The catalogue is cut at the number of built-in actions. With 3 built-in and 5 system actions,
  // entries 0 to 2 must equal builtIn and entries 3 to 7 must equal ordered.
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(builtIn.size())), builtIn);
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(builtIn.size()), all.end()), ordered);
  const std::vector<std::string> system = typesOf(SystemItems::actions(services));
  // SystemItems::actions may stop before the last groups but may not skip or reorder: against an
  // ordered list of A, B, C, D, the list A, B passes and A, C fails.
  EXPECT_EQ(system, std::vector<std::string>(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(system.size())));
}

TEST(SystemItems, DefaultsOnlyWhenRulesAndKnownValues) {
  const std::vector<ActionDefinition> actions = SystemItems::actions(noServices());
  // Looks a setting up by action type and key and returns a copy of it. A missing one throws,
  // which GoogleTest reports as a failure of this test, so a renamed key cannot pass unnoticed.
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
  // The 28 includes the entry for a person's own file, which the next check requires to be the
  // last one. Adding or removing a sound changes this number.
  EXPECT_EQ(param("playSound", "sound").kind.choices().size(), 28u);
  EXPECT_EQ(param("playSound", "sound").kind.choices().back(),
            (Choice{.value = "file", .label = "Your Own Sound File", .section = "Yours"}));
  // The whole rule is compared: the key of the other setting together with the values it may have.
  EXPECT_EQ(param("convertImage", "quality").onlyWhen,
            (ParamSpec::OnlyWhen{.key = "format", .values = {"jpeg", "heic", "keep"}}));
  EXPECT_EQ(param("keepAwake", "minutes").defaultValue, Value(60));
  EXPECT_EQ(param("keepAwake", "minutes").phrase, "{} min");
  EXPECT_EQ(param("composePost", "server").onlyWhen, (ParamSpec::OnlyWhen{.key = "channel", .values = {"mastodon"}}));
  const auto alert = std::find_if(actions.begin(), actions.end(),
                                  [](const ActionDefinition& a) { return a.descriptor.type == "alert"; });
  ASSERT_NE(alert, actions.end());
  // The values are optional, so their presence is asserted before they are dereferenced.
  ASSERT_TRUE(alert->descriptor.outputs[0].values);
  EXPECT_EQ(*alert->descriptor.outputs[0].values, OutputValues::listIn("buttons"));
}

// Every condition the system declares follows the built-in ones, once and in its order, and can
// be evaluated.
TEST(SystemItems, EveryConditionTheSystemDeclaresFollowsTheBuiltInOnes) {
  const SystemItems::SharedServices services = noServices();
  std::vector<std::string> expected = typesOf(Builtins::standardRegistry().conditions());
  // Without this check and the one on declared, the comparisons below could pass on empty lists.
  ASSERT_FALSE(expected.empty());
  const std::vector<ConditionDefinition> declared = SystemItems::systemConditions(services);
  ASSERT_FALSE(declared.empty());
  for (const ConditionDefinition& condition : declared) {
    EXPECT_TRUE(condition.evaluate) << condition.descriptor.type;
    // Appending to the built-in types makes expected the full catalogue, so a condition out of
    // place, missing or repeated breaks the last comparison.
    expected.push_back(condition.descriptor.type);
  }
  EXPECT_EQ(typesOf(SystemItems::conditions(services)), typesOf(declared));
  EXPECT_EQ(typesOf(SystemItems::withSystem(services).conditions()), expected);
}

TEST(SystemItems, WithSystemMakesTheSameCatalogueEachTime) {
  // Each registry gets its own services object, so equal lists show that the order depends neither
  // on that object nor on an earlier build.
  const Registry first = SystemItems::withSystem(noServices());
  const Registry second = SystemItems::withSystem(noServices());
  EXPECT_EQ(typesOf(first.actions()), typesOf(second.actions()));
  EXPECT_EQ(typesOf(first.triggers()), typesOf(second.triggers()));
  EXPECT_EQ(typesOf(first.conditions()), typesOf(second.conditions()));
  // The system adds no triggers: the built-in ones are the whole list.
  EXPECT_EQ(typesOf(first.triggers()), typesOf(Builtins::standardRegistry().triggers()));
  // One type id, two distinct entries.
  ASSERT_NE(first.action("frontmostApp"), nullptr);
  ASSERT_NE(first.condition("frontmostApp"), nullptr);
  EXPECT_EQ(first.condition("frontmostApp")->descriptor.name, "Frontmost App");
}

// The actions listed under the heading of those that control other apps are the accessibility
// group's (which the catalogue lists last), and each needs the desktop's accessibility permission.
TEST(SystemItems, TheActionsThatControlOtherAppsNeedTheAccessibilityPermission) {
  const SystemItems::SharedServices services = noServices();
  const std::vector<ActionDefinition> declared = SystemItems::accessibilityActions(services);
  ASSERT_FALSE(declared.empty());
  // The heading is read from the first declared action rather than written out. Gathering every
  // catalogue entry under it then proves two things at once: all the group's actions share the
  // heading, and no other action uses it.
  const std::string heading = declared.front().descriptor.category;
  for (const ActionDefinition& action : declared) {
    const std::vector<PermissionKind>& permissions = action.descriptor.risk.permissions;
    EXPECT_NE(std::find(permissions.begin(), permissions.end(), PermissionKind::accessibility), permissions.end())
        << action.descriptor.type;
    EXPECT_FALSE(action.descriptor.hasChildren || action.descriptor.hasElse) << action.descriptor.type;
  }
  const Registry registry = SystemItems::withSystem(services);
  std::vector<std::string> listed;
  for (const ActionDefinition& action : registry.actions()) {
    if (action.descriptor.category == heading) listed.push_back(action.descriptor.type);
  }
  EXPECT_EQ(listed, typesOf(declared));

  // The reference points into registry, which lives until the end of the test. Taking front() also
  // pins the layout as the action's first setting.
  const ParamSpec& layout = registry.action("moveWindow")->descriptor.params.front();
  EXPECT_EQ(layout.defaultValue, Value("leftHalf"));
  std::vector<std::string> layouts;
  // Value and label are joined with a space, as in "leftHalf Left half", so one comparison covers
  // both and the order of the choices.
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
    // The factory is passed, not its result, which leaves it to the lookup whether services are
    // made at all.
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
