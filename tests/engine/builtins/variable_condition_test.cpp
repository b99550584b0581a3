/*
 * Evaluates the variable condition through its public definition and checks its descriptor, its
 * comparisons and its error for an unknown operator. The fixture's holds takes a dictionary of
 * settings, runs the evaluate coroutine on the fixture's io_context and hands back the boolean.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include "builtins/builtins.h"
#include "base/brindlet_error.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

class VariableConditionTest : public ::testing::Test {
 protected:
  bool holds(Value::Dict settings) {
    const ConditionDefinition& condition = Builtins::variableCondition();
    // Passing the descriptor's params lets Params fill in defaults. The first comparison below
    // gives no operator and relies on this to get equals.
    return testing::runCoroutine(context, condition.evaluate(Params(std::move(settings), condition.descriptor.params)));
  }
  asio::io_context context;
};

TEST_F(VariableConditionTest, DescribesItselfWithTheComparisonSettings) {
  const ConditionDescriptor& descriptor = Builtins::variableCondition().descriptor;
  EXPECT_EQ(descriptor.type, "variable");
  EXPECT_EQ(descriptor.name, "Variable");
  EXPECT_EQ(descriptor.icon, "curlybraces");
  ASSERT_EQ(descriptor.params.size(), 4u);
  EXPECT_EQ(descriptor.params[0].key, "left");
  EXPECT_EQ(descriptor.params[0].placeholder, "{{global.mode}}");
  EXPECT_EQ(descriptor.params[1].defaultValue, Value("equals"));
}

TEST_F(VariableConditionTest, ComparesWithTheRightValueOrTheKind) {
  EXPECT_TRUE(holds({{"left", "dark"}, {"right", "dark"}}));
  EXPECT_FALSE(holds({{"left", "dark"}, {"operator", "equals"}, {"right", "light"}}));
  // isEmpty looks at left alone, so a filled right changes nothing.
  EXPECT_TRUE(holds({{"left", ""}, {"operator", "isEmpty"}, {"right", "ignored"}}));
  // isKind compares with kind and not with right: the upper-case JPG ending counts as a picture
  // although right says document.
  EXPECT_TRUE(holds({{"left", "photo.JPG"}, {"operator", "isKind"}, {"kind", "picture"}, {"right", "document"}}));
}

TEST_F(VariableConditionTest, AnUnknownOperatorIsNamed) {
  try {
    holds({{"left", "a"}, {"operator", "resembles"}});
    // Without this line the test would pass silently if the unknown operator were accepted, since
    // the check sits in the catch block.
    ADD_FAILURE() << "no error";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "Unknown comparison \u201Cresembles\u201D");
  }
}

}  // namespace
}  // namespace brindlet
