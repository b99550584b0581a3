// The flow steps the engine carries out itself, because they need the run's own state (its
// step lists, outputs and return value): If, Repeat, For Each and Stop & Return, each with its
// catalogue entry.
#include <cstdint>
#include <string>

#include "logic/comparison_op.h"
#include "run/engine_core.h"

namespace brindlet {

namespace {

// Pairs each catalogue entry with the member function that carries the step out, then defines
// those functions. An operation gets its settings as `Params`, writes its outputs into the
// `RunState` before it runs any child steps, and hands the children to `executeSteps` one indent
// deeper. What comes back is a `Flow`: `stop` climbs from list to list and ends loops on the way,
// `next` lets the enclosing list go on.
constexpr int largestRepeat = 100000;
constexpr const char* flowCategory = "Flow";

}  // namespace

// The keys are a contract with the operations below: `count`, `list` and `value` are read from
// `Params` by exactly these names, and the outputs listed for If, Repeat and For Each are the ones
// passed to `setOutputs`. Rename a key in both places or the step no longer finds its setting.
std::vector<EngineCore::OwnStep> EngineCore::flowSteps() {
  return {
      {.definition = {.descriptor = {
                      .type = "if",
                      .name = "If",
                      .summary = "Run steps only when a comparison is true",
                      .icon = "arrow.triangle.branch",
                      .category = flowCategory,
                      .namePrefix = "if",
                      .params = comparisonParams("{{variable}} or text"),
                      .outputs = {{.key = "result", .label = "Result (true/false)"}},
                      .hasChildren = true,
                      .hasElse = true,
                      .risk = ActionRisk::none(),
                  },
                      .isEngineStep = true},
       .operation = &EngineCore::ifStep,
       .keepsToRun = true},
      {.definition = {.descriptor = {
                      .type = "repeat",
                      .name = "Repeat",
                      .summary = "Run steps a number of times",
                      .icon = "repeat",
                      .category = flowCategory,
                      .namePrefix = "repeat",
                      .params = {{.key = "count", .label = "Times", .kind = ParamKind::number(),
                                  .defaultValue = 3, .phrase = "{} times"}},
                      .outputs = {{.key = "index", .label = "Current repeat (from 1)"},
                                  {.key = "count", .label = "Total repeats"}},
                      .hasChildren = true,
                      .risk = ActionRisk::none(),
                  },
                      .isEngineStep = true},
       .operation = &EngineCore::repeatStep,
       .keepsToRun = true},
      {.definition = {.descriptor = {
                      .type = "forEach",
                      .name = "For Each",
                      .summary = "Run steps once per item in a list (or line of text)",
                      .icon = "list.bullet.indent",
                      .category = flowCategory,
                      .namePrefix = "each",
                      .params = {{.key = "list", .label = "Items", .kind = ParamKind::multiline(),
                                  .placeholder = "{{list}} or one item per line"}},
                      .outputs = {{.key = "item", .label = "Current item"},
                                  {.key = "index", .label = "Position (from 1)"},
                                  {.key = "count", .label = "Number of items"}},
                      .hasChildren = true,
                      .risk = ActionRisk::none(),
                  },
                      .isEngineStep = true},
       .operation = &EngineCore::forEachStep,
       .keepsToRun = true},
      {.definition = {.descriptor = {
                      .type = "stop",
                      .name = "Stop & Return",
                      .summary = "End this macro, optionally returning a value to its caller",
                      .icon = "stop.circle",
                      .category = flowCategory,
                      .namePrefix = "stop",
                      .params = {{.key = "value", .label = "Return", .kind = ParamKind::text(),
                                  .placeholder = "Optional"}},
                      .risk = ActionRisk::none(),
                  },
                      .isEngineStep = true},
       .operation = &EngineCore::stopStep,
       .keepsToRun = true},
  };
}

asio::awaitable<Flow> EngineCore::ifStep(const Step& step, const Params& params, RunState& state, int indent) {
  const bool result = evaluateComparison(params);
  // Stored before a branch runs, so steps inside either branch can already refer to the result.
  state.setOutputs(step, {{"result", result}});
  const std::vector<Step>& chosen = result ? step.children : step.elseChildren;
  // Both options are needed: a dry run without `bothBranches` follows just the branch its values
  // choose, as a real run does.
  if (!(state.options.dryRun && state.options.bothBranches)) {
    // The branch's `Flow` is passed on untouched, so a Stop & Return inside it also ends the list
    // that holds the If.
    co_return co_await executeSteps(chosen, state, indent + 1);
  }
  // A rehearsal shows both branches, the one these values take first; a Stop & Return inside
  // them does not end it.
  co_await executeSteps(chosen, state, indent + 1);
  co_await executeSteps(result ? step.elseChildren : step.children, state, indent + 1);
  // Written after both branches have run, so a note left by a step inside them can't replace it.
  // With a false result the else steps ran first and the note says "otherwise".
  state.skippedNote = std::string("On these values it would take the ") + (result ? "first" : "otherwise") +
                      " branch. Both are shown, that one first.";
  co_return Flow::next;
}

// A count of 0 is allowed: no child runs and no outputs are set.
asio::awaitable<Flow> EngineCore::repeatStep(const Step& step, const Params& params, RunState& state,
                                             int indent) {
  const std::int64_t count = params.integer("count");
  // Checked before the first pass, so a bad count fails the step with no child run. Both ends are
  // included: 100000 passes, 100001 throws. The message spells the limit out, so change it
  // together with `largestRepeat`.
  if (count < 0 || count > largestRepeat) {
    throw BrindletError::message("Repeat count must be between 0 and 100000");
  }
  for (std::int64_t pass = 1; pass <= count; ++pass) {
    // Each pass replaces the outputs of the one before. With a count of 3 the children see index
    // 1, 2 and 3, and steps after the loop still find index 3.
    state.setOutputs(step, {{"index", pass}, {"count", count}});
    const Flow flow = co_await executeSteps(step.children, state, indent + 1);
    // Skips the passes that are left and tells the enclosing list to end too.
    if (flow == Flow::stop) co_return Flow::stop;
  }
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::forEachStep(const Step& step, const Params& params, RunState& state,
                                              int indent) {
  // The items are settled before the first pass, so children that change the variable the list
  // came from alter neither the passes nor their number. An empty list runs nothing and sets no
  // outputs.
  const Value::List items = params.value("list").asList();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // `i` counts from 0 but the position shown counts from 1: for the items a and b the passes
    // give a, 1, 2 and then b, 2, 2.
    state.setOutputs(step, {{"item", items[i]}, {"index", i + 1}, {"count", items.size()}});
    const Flow flow = co_await executeSteps(step.children, state, indent + 1);
    if (flow == Flow::stop) co_return Flow::stop;
  }
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::stopStep(const Step& step, const Params& params, RunState& state, int) {
  // Kept in the run's state because a `Flow` carries no value; `perform` copies it into the final
  // record once the step lists have unwound.
  state.returnValue = params.value("value");
  state.setOutputs(step, {{"value", state.returnValue}});
  co_return Flow::stop;
}

}  // namespace brindlet
