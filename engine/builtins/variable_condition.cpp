/*
 * Offers the comparison of a variable or text as a condition, taking its settings from
 * comparisonParams and its verdict from evaluateComparison.
 */
#include "builtins/builtins.h"
#include "logic/comparison_op.h"

namespace brindlet::Builtins {

namespace {

// The comparison itself never suspends; the coroutine is there to give it the awaitable form
// ConditionDefinition expects.
asio::awaitable<bool> evaluateVariable(Params params) { co_return evaluateComparison(params); }

}  // namespace

const ConditionDefinition& variableCondition() {
  static const ConditionDefinition definition{
      .descriptor = {.type = "variable",
                     .name = "Variable",
                     .summary = "Compare a variable or text",
                     .icon = "curlybraces",
                     .params = comparisonParams("{{global.mode}}")},
      .evaluate = evaluateVariable,
  };
  return definition;
}

}  // namespace brindlet::Builtins
