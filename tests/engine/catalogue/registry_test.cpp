/*
 * Checks the registry as a lookup table and its definitions as things that can be run. Actions,
 * triggers and conditions are kept in separate lists, and a definition is found by its type within
 * its own kind. The tests start from fixtureRegistry, change it through add, and look at the
 * result through the lookups and through actionTypes, which shows the list order. The last test
 * drives the operations stored in the definitions on an io_context.
 */
#include "catalogue/registry.h"

#include <gtest/gtest.h>

#include "engine/catalogue/fixture_registry.h"
#include "engine/catalogue/registry_types.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using testing::actionTypes;
using testing::fixtureRegistry;

TEST(Registry, StartsEmptyAndFindsByExactType) {
  EXPECT_TRUE(Registry().actions().empty());
  EXPECT_TRUE(Registry().triggers().empty());
  EXPECT_TRUE(Registry().conditions().empty());

  Registry registry = fixtureRegistry();
  ASSERT_NE(registry.action("echo"), nullptr);
  EXPECT_EQ(registry.action("echo")->descriptor.name, "Echo");
  // The lookup respects case: "Echo" is the display name here, and only "echo" is the type.
  EXPECT_EQ(registry.action("Echo"), nullptr);
  EXPECT_EQ(registry.action("ping"), nullptr) << "each kind has its own list";
  ASSERT_NE(registry.trigger("ping"), nullptr);
  ASSERT_NE(registry.condition("flag"), nullptr);
  EXPECT_EQ(registry.condition("echo"), nullptr);
}

TEST(Registry, RegisteringATypeAgainReplacesItAndMovesItToTheEnd) {
  Registry registry = fixtureRegistry();
  ASSERT_EQ(actionTypes(registry), (std::vector<std::string>{"echo", "fail", "group"}));

  ActionDefinition replacement = testing::echoAction();
  replacement.descriptor.name = "Echo again";
  registry.add(replacement);

  // The old entry leaves its first place and the replacement is appended, so the list keeps three
  // entries and no duplicate type.
  EXPECT_EQ(actionTypes(registry), (std::vector<std::string>{"fail", "group", "echo"}));
  EXPECT_EQ(registry.action("echo")->descriptor.name, "Echo again");
  EXPECT_EQ(registry.action("fail")->descriptor.name, "Fail");
  EXPECT_EQ(registry.action("group")->descriptor.name, "Group");
}

TEST(Registry, TypesAreComparedAsTexts) {
  Registry registry;
  ActionDefinition composed = testing::echoAction();
  composed.descriptor.type = "plugin:caf\u00E9.go";
  registry.add(composed);
  // The accented letter is one code point in the registered type and "e" plus a combining accent
  // in this lookup. The bytes differ but the text is the same, so the entry is found, and adding
  // the second spelling replaces the first.
  EXPECT_NE(registry.action("plugin:cafe\u0301.go"), nullptr);
  ActionDefinition decomposed = testing::echoAction();
  decomposed.descriptor.type = "plugin:cafe\u0301.go";
  registry.add(decomposed);
  EXPECT_EQ(registry.actions().size(), 1u);
}

TEST(Registry, CopiesAreIndependent) {
  Registry original = fixtureRegistry();
  Registry copy = original;
  copy.add(ActionDefinition{.descriptor = {.type = "extra", .name = "Extra"}});
  EXPECT_EQ(original.action("extra"), nullptr);
  ASSERT_NE(copy.action("extra"), nullptr);
  EXPECT_EQ(copy.action("echo")->descriptor.name, "Echo");
}

TEST(Registry, DefinitionsCarryOutTheirOperations) {
  Registry registry = fixtureRegistry();
  asio::io_context io;
  // Takes the operation by value so that it can be moved into runCoroutine; every run in this test
  // shares the one io_context.
  auto runToEnd = [&io](auto operation) { return testing::runCoroutine(io, std::move(operation)); };

  const ActionDefinition* echo = registry.action("echo");
  ASSERT_TRUE(echo->run);
  Value::Dict outputs =
      runToEnd(echo->run(Params(Value::Dict{{"text", "hi"}}), ActionContext{"Morning", "echo1"}));
  EXPECT_EQ(outputs, (Value::Dict{{"text", "hi"}, {"step", "echo1"}, {"macro", "Morning"}}));

  const ActionDefinition* fail = registry.action("fail");
  try {
    runToEnd(fail->run(Params(Value::Dict{{"message", "No way"}}), ActionContext{}));
    // Reached only if nothing was thrown. Without it, a run that wrongly succeeds would skip the
    // catch block and pass unnoticed.
    FAIL() << "the run should fail";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "No way");
  }

  EXPECT_FALSE(registry.action("group")->run) << "flow steps are carried out by the engine";

  TriggerConfig config{.type = "ping", .params = {{"name", "lobby"}}};
  EXPECT_TRUE(registry.trigger("ping")->matches(config, {{"name", "lobby"}}));
  EXPECT_FALSE(registry.trigger("ping")->matches(config, {{"name", "hall"}}));

  const ConditionDefinition* flag = registry.condition("flag");
  EXPECT_TRUE(runToEnd(flag->evaluate(Params(Value::Dict{{"value", "yes"}}))));
  // The dictionary is empty, so the outcome rests on the defaults in the condition's own specs,
  // which have to be passed in here.
  EXPECT_FALSE(runToEnd(flag->evaluate(Params(Value::Dict{}, flag->descriptor.params))));
}

}  // namespace
}  // namespace brindlet
