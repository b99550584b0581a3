/*
 * Pins down the lists of built-in flow, variable and value steps: their order, categories, flags,
 * defaults and numbers of choices. No step is run; the tests read the descriptors alone. A change
 * to a list or to a descriptor checked here has to be matched by a change in the expectations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/flow_and_variable_steps.h"

namespace brindlet {
namespace {

// Keeps the order of the list, so comparing the result catches a step that was moved as well as
// one added or removed.
std::vector<std::string> types(const std::vector<ActionDefinition>& definitions) {
  std::vector<std::string> result;
  for (const ActionDefinition& definition : definitions) result.push_back(definition.descriptor.type);
  return result;
}

// The reference points into the list passed in, so that list must outlive it. Here the lists are
// shared ones that Builtins hands out by reference.
const ActionDescriptor& descriptor(const std::vector<ActionDefinition>& definitions, const std::string& type) {
  for (const ActionDefinition& definition : definitions) {
    if (definition.descriptor.type == type) return definition.descriptor;
  }
  throw std::out_of_range(type);
}

TEST(BuiltinsFlowTest, ListsTheFlowStepsInOrder) {
  const std::vector<ActionDefinition>& flow = Builtins::flow();
  EXPECT_EQ(types(flow), (std::vector<std::string>{"if", "repeat", "forEach", "wait", "startTimer", "stopTimer",
                                                   "runMacro", "stop"}));
  for (const ActionDefinition& definition : flow) {
    EXPECT_EQ(definition.descriptor.category, "Flow");
    EXPECT_FALSE(definition.descriptor.readOnly);
    // Among the flow steps, only wait may bring an operation of its own; the rest must have an
    // empty run, so code that handles flow steps can't call it without checking.
    if (definition.descriptor.type != "wait") {
      EXPECT_FALSE(definition.run) << definition.descriptor.type;
    }
  }
  EXPECT_EQ(&flow, &Builtins::flow());  // built once and shared

  const ActionDescriptor& branch = descriptor(flow, "if");
  EXPECT_TRUE(branch.hasChildren);
  EXPECT_TRUE(branch.hasElse);
  // Stops the test on a wrong count, because the next line indexes the vector without a bounds
  // check.
  ASSERT_EQ(branch.params.size(), 4u);
  EXPECT_EQ(branch.params[0].placeholder, "{{variable}} or text");
  EXPECT_EQ(branch.outputs.at(0).label, "Result (true/false)");

  const ActionDescriptor& repeat = descriptor(flow, "repeat");
  EXPECT_EQ(repeat.params.at(0).defaultValue, Value(3));
  EXPECT_EQ(repeat.params.at(0).phrase, "{} times");
  const ActionDescriptor& timer = descriptor(flow, "startTimer");
  EXPECT_EQ(timer.params.at(2).defaultValue, Value("minutes"));
  EXPECT_EQ(timer.params.at(2).kind.choices().size(), 3u);
  EXPECT_TRUE(descriptor(flow, "stop").outputs.empty());
}

TEST(BuiltinsVariablesTest, ListsTheVariableAndValueStepsInOrder) {
  const std::vector<ActionDefinition>& variables = Builtins::variables();
  const std::vector<ActionDefinition>& values = Builtins::values();
  EXPECT_EQ(types(variables), (std::vector<std::string>{"setVariable", "setGlobal"}));
  EXPECT_EQ(types(values), (std::vector<std::string>{"calculate", "changeText", "formatDate"}));
  // One loop covers both lists by pointer, so the address tells which list a step is from: those
  // in values must be read-only, those in variables must not.
  for (const auto* list : {&variables, &values}) {
    for (const ActionDefinition& definition : *list) {
      const ActionDescriptor& d = definition.descriptor;
      EXPECT_EQ(d.category, "Variables");
      EXPECT_EQ(d.readOnly, list == &values) << d.type;
    }
  }
  EXPECT_EQ(&values, &Builtins::values());  // built once and shared
  const ActionDescriptor& change = descriptor(values, "changeText");
  EXPECT_EQ(change.params.size(), 9u);
  EXPECT_EQ(change.params.at(1).kind.choices().size(), 10u);
  // Has to be fatal, since the next line looks inside onlyWhen and it may be empty. The condition
  // ties this setting to two of the ten choices.
  ASSERT_TRUE(change.params.at(5).onlyWhen);
  EXPECT_EQ(change.params.at(5).onlyWhen->values, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(change.outputs.size(), 3u);
  EXPECT_EQ(descriptor(values, "formatDate").params.at(1).kind.choices().size(), 10u);
}

}  // namespace
}  // namespace brindlet
