/*
 * Pins down what the standard registry holds and who carries out each step. Types are compared in
 * order, then every action is checked to have either a run function of its own or an engine step
 * behind it, never both. The remaining tests cover lookup of a single action by type and what
 * happens when a type is registered a second time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/standard_registry.h"
#include "catalogue/registry.h"
#include "engine/catalogue/registry_types.h"
#include "run/engine_steps.h"

namespace brindlet {
namespace {

using testing::actionTypes;

TEST(StandardRegistry, HoldsTheBuiltInActionsAndTheConditionInOrder) {
  const std::vector<std::string> expected = {
      "if", "repeat", "forEach", "wait", "startTimer", "stopTimer", "runMacro", "stop",
      "setVariable", "setGlobal", "calculate", "changeText", "formatDate",
      "shell", "appleScript", "shortcut",
      "http", "moveFile", "fileInfo", "listFolder", "readFile", "writeFile"};
  const Registry first = Builtins::standardRegistry();
  EXPECT_EQ(actionTypes(first), expected);
  // A second call gives the same list, so building one registry leaves nothing behind that changes
  // the next.
  EXPECT_EQ(actionTypes(Builtins::standardRegistry()), expected);
  // ASSERT stops the test here on a wrong count, before front() is called on a list that might be
  // empty.
  ASSERT_EQ(first.triggers().size(), 28u);
  EXPECT_EQ(first.triggers().front().descriptor.type, "payment");
  ASSERT_EQ(first.conditions().size(), 1u);
  EXPECT_EQ(first.conditions().front().descriptor.type, "variable");
}

TEST(StandardRegistry, TheEngineCarriesOutOnlyItsOwnStepTypes) {
  const Registry registry = Builtins::standardRegistry();
  for (const ActionDefinition& definition : registry.actions()) {
    const std::string& type = definition.descriptor.type;
    // The engine's types are spelled out by hand, so the answer doesn't lean on isEngineStep,
    // which the next test uses. A new engine step has to be added here as well.
    const bool engineOwn = type == "if" || type == "repeat" || type == "forEach" || type == "startTimer" ||
                           type == "stopTimer" || type == "runMacro" || type == "stop" || type == "setVariable" ||
                           type == "setGlobal";
    EXPECT_EQ(static_cast<bool>(definition.run), !engineOwn) << type;
  }
}

TEST(StandardRegistry, EveryStepTypeItListsCanBeCarriedOut) {
  const Registry registry = Builtins::standardRegistry();
  for (const ActionDefinition& definition : registry.actions()) {
    const std::string& type = definition.descriptor.type;
    if (definition.isEngineStep) {
      // An engine step has no run function, so a type the engine doesn't know would be listed but
      // have nothing to carry it out.
      EXPECT_TRUE(EngineSteps::carriesOut(type)) << type;
      EXPECT_FALSE(definition.run) << type;
    } else {
      EXPECT_TRUE(definition.run) << type;
    }
  }
}

TEST(StandardRegistry, ASingleActionIsFoundAsTheRegistryFindsIt) {
  const Registry registry = Builtins::standardRegistry();
  for (const ActionDefinition& definition : registry.actions()) {
    const ActionDefinition* found = Builtins::standardAction(definition.descriptor.type);
    ASSERT_NE(found, nullptr) << definition.descriptor.type;
    EXPECT_EQ(found->descriptor.name, definition.descriptor.name);
  }
  // "startup" is a trigger type and "variable" a condition type; the others differ from an action
  // type by case, by a trailing space or by being empty.
  for (const char* type : {"Calculate", "startup", "variable", "", "calculate "}) {
    EXPECT_EQ(Builtins::standardAction(type), nullptr) << "only action types, exactly: " << type;
  }
}

TEST(StandardRegistry, ALaterRegistrationReplacesAndMovesToTheEnd) {
  Registry registry = Builtins::standardRegistry();
  const std::size_t count = registry.actions().size();
  // This is a copy, so renaming it leaves the registered definition alone until add is called.
  ActionDefinition shell = *registry.action("shell");
  shell.descriptor.name = "Another Shell";
  registry.add(shell);
  // The type is still "shell", so the new definition takes the old one's place in the count, yet
  // it is found at the end, not where the old one stood.
  EXPECT_EQ(registry.actions().size(), count);
  EXPECT_EQ(registry.actions().back().descriptor.name, "Another Shell");
}

}  // namespace
}  // namespace brindlet
