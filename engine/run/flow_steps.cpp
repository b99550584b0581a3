// The step types the engine carries out itself, because they need the run's own state (its
// step lists, variables, return value, call depth) or the engine's services (globals, timers,
// other macros). In a dry run a type that would change something outside the run only says
// what it would do and leaves placeholder outputs.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/time.h"
#include "logic/comparison_op.h"
#include "logic/macro_editing.h"
#include "logic/quoted.h"
#include "model/template.h"
#include "run/engine_core.h"
#include "stores/global_store.h"
#include "stores/time_unit.h"
#include "stores/timer_center.h"
#include "text/text.h"

namespace brindlet {

namespace {

constexpr int largestRepeat = 100000;

void setOutputs(RunState& state, const Step& step, Value::Dict outputs) {
  state.outputs.insert_or_assign(step.name, Value(std::move(outputs)));
}

BrindletError invalidVariableName(const std::string& name) {
  return BrindletError::message(brindlet::quoted(name) + " isn't a valid variable name (use letters, numbers and _)");
}

}  // namespace

const std::unordered_map<std::string_view, EngineCore::OwnStep>& EngineCore::ownSteps() {
  static const std::unordered_map<std::string_view, OwnStep> operations = {
      {"if", &EngineCore::ifStep},
      {"repeat", &EngineCore::repeatStep},
      {"forEach", &EngineCore::forEachStep},
      {"setVariable", &EngineCore::setVariableStep},
      {"setGlobal", &EngineCore::setGlobalStep},
      {"startTimer", &EngineCore::startTimerStep},
      {"stopTimer", &EngineCore::stopTimerStep},
      {"runMacro", &EngineCore::runMacroStep},
      {"stop", &EngineCore::stopStep},
  };
  return operations;
}

bool EngineCore::isOwnStepType(std::string_view type) { return ownSteps().contains(type); }

asio::awaitable<Flow> EngineCore::executeOwnStep(const Step& step, const Params& params, RunState& state,
                                                 int indent) {
  co_return co_await (this->*ownSteps().at(step.type))(step, params, state, indent);
}

asio::awaitable<Flow> EngineCore::ifStep(const Step& step, const Params& params, RunState& state, int indent) {
  const bool result = evaluateComparison(params);
  setOutputs(state, step, {{"result", result}});
  const std::vector<Step>& chosen = result ? step.children : step.elseChildren;
  if (!(state.options.dryRun && state.options.bothBranches)) {
    co_return co_await executeSteps(chosen, state, indent + 1);
  }
  // A rehearsal shows both branches, the one these values take first; a Stop & Return inside
  // them does not end it.
  co_await executeSteps(chosen, state, indent + 1);
  co_await executeSteps(result ? step.elseChildren : step.children, state, indent + 1);
  state.skippedNote = std::string("On these values it would take the ") + (result ? "first" : "otherwise") +
                      " branch. Both are shown, that one first.";
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::repeatStep(const Step& step, const Params& params, RunState& state,
                                             int indent) {
  const std::int64_t count = params.integer("count");
  if (count < 0 || count > largestRepeat) {
    throw BrindletError::message("Repeat count must be between 0 and 100000");
  }
  for (std::int64_t pass = 1; pass <= count; ++pass) {
    setOutputs(state, step, {{"index", pass}, {"count", count}});
    if (co_await executeSteps(step.children, state, indent + 1) == Flow::stop) co_return Flow::stop;
  }
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::forEachStep(const Step& step, const Params& params, RunState& state,
                                              int indent) {
  const Value::List items = params.value("list").asList();
  for (std::size_t i = 0; i < items.size(); ++i) {
    setOutputs(state, step, {{"item", items[i]}, {"index", i + 1}, {"count", items.size()}});
    if (co_await executeSteps(step.children, state, indent + 1) == Flow::stop) co_return Flow::stop;
  }
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::setVariableStep(const Step& step, const Params& params, RunState& state,
                                                  int) {
  const std::string name = params.requiredString("name");
  const bool reserved = std::find(reservedNames.begin(), reservedNames.end(), name) != reservedNames.end();
  if (!Template::isIdentifier(name) || reserved) throw invalidVariableName(name);
  const Value value = params.value("value");
  state.locals.insert_or_assign(name, value);
  setOutputs(state, step, {{"value", value}});
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::setGlobalStep(const Step& step, const Params& params, RunState& state,
                                                int) {
  const std::string name = params.requiredString("name");
  if (!Template::isIdentifier(name)) throw invalidVariableName(name);
  const Value value = params.value("value");
  if (state.options.dryRun) {
    state.skippedNote = "Would set the global " + brindlet::quoted(name) + " to " + brindlet::quoted(value.stringValue());
  } else {
    co_await globals_->set(name, value);
  }
  setOutputs(state, step, {{"value", value}});
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::startTimerStep(const Step& step, const Params& params, RunState& state,
                                                 int) {
  const std::string name = params.requiredString("name");
  const double seconds = durationOf(params.number("amount"), params.string("unit"), TimeUnit::minutes);
  if (state.options.dryRun) {
    state.skippedNote = "Would start the timer " + brindlet::quoted(name) + " for " + describeDuration(seconds);
    setOutputs(state, step, {{"timer", name}, {"endsAt", "\u2039When it will finish\u203A"}, {"seconds", seconds}});
    co_return Flow::next;
  }
  const RunningTimer timer = co_await timers_->start(name, seconds, state.macroName, clock_());
  setOutputs(state, step,
             {{"timer", std::string(text::trimmedWhitespaceAndNewlines(name))},
              {"endsAt", TimeZone::current().format(timer.endsAt, DateStyle::none, DateStyle::shortStyle)},
              {"seconds", seconds}});
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::stopTimerStep(const Step& step, const Params& params, RunState& state,
                                                int) {
  const std::string name = params.requiredString("name");
  std::optional<RunningTimer> timer;
  if (state.options.dryRun) {
    timer = co_await timers_->timer(name);
    state.skippedNote = "Would stop the timer " + brindlet::quoted(name) + (timer ? "" : ", which isn't running");
  } else {
    timer = co_await timers_->stop(name);
  }
  const double secondsLeft = timer ? std::round(timer->remaining(clock_())) : 0;
  setOutputs(state, step, {{"wasRunning", timer.has_value()}, {"secondsLeft", secondsLeft}});
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::runMacroStep(const Step& step, const Params& params, RunState& state, int) {
  if (state.callDepth >= Engine::maxCallDepth) {
    throw BrindletError::message("Macros are calling each other too deeply (limit " +
                                 text::formatNumber(Engine::maxCallDepth) + ")");
  }
  const std::optional<Uuid> id = Uuid::parse(params.string("macro"));
  auto found = id ? macros_.find(*id) : macros_.end();
  if (found == macros_.end()) throw BrindletError::message("The macro to run no longer exists");
  const MacroRef macro = found->second;

  if (state.options.dryRun) {
    state.skippedNote = "Would run the macro " + brindlet::quoted(macro->name);
    setOutputs(state, step, {{"result", "\u2039Returned value\u203A"}});
    co_return Flow::next;
  }

  constexpr std::string_view inputPrefix = "input.";
  Value::Dict inputs;
  for (const auto& [key, value] : params.values) {
    if (key.starts_with(inputPrefix) && !value.isEmpty()) inputs.insert_or_assign(key.substr(inputPrefix.size()), value);
  }
  Value::Dict trigger = {{"type", "macro"},
                         {"name", "Called by " + state.macroName},
                         {"firedAt", iso8601String(clock_())}};
  const RunRecord called =
      co_await execute(macro, std::move(trigger), std::move(inputs), state.callDepth + 1, RunOptions(), state.cancellation);
  state.cancellation.checkCancelled();
  if (called.status == RunStatus::success) {
    setOutputs(state, step, {{"result", called.returnValue}});
    co_return Flow::next;
  }
  std::string message = "Macro " + brindlet::quoted(macro->name) +
                        (called.status == RunStatus::cancelled ? " was cancelled" : " failed");
  if (called.error) message += ": " + *called.error;
  throw BrindletError::message(message);
}

asio::awaitable<Flow> EngineCore::stopStep(const Step& step, const Params& params, RunState& state, int) {
  state.returnValue = params.value("value");
  setOutputs(state, step, {{"value", state.returnValue}});
  co_return Flow::stop;
}

}  // namespace brindlet
