// The steps the engine carries out itself because they change what lies outside the step: the
// run's variables, the global variables, the named timers, or another macro's run. In a dry run
// each only says what it would do and leaves placeholder outputs. Each comes with its catalogue
// entry.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/time.h"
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

constexpr const char* stateStepsCategory = "Flow";
constexpr const char* variablesCategory = "Variables";

// Takes the choices from timeUnitChoices, so the entry below keeps no unit list of its own.
ParamKind timeUnitKind() { return ParamKind::choice(timeUnitChoices()); }

// Shared by setVariableStep and setGlobalStep; a reserved local name gets this message too.
BrindletError invalidVariableName(const std::string& name) {
  return BrindletError::message(brindlet::quoted(name) + " isn't a valid variable name (use letters, numbers and _)");
}

}  // namespace

// Pairs each catalogue entry with the member function that carries it out. The param keys are
// those the operations read from params and the output keys those they pass to setOutputs, so a
// key renamed here must be renamed there too. keepsToRun marks steps that may go ahead while
// earlier global changes are still unwritten; the timer steps and runMacro leave it unset, so
// executeStep waits for the write first.
std::vector<EngineCore::OwnStep> EngineCore::stateSteps() {
  return {
      {.definition = {.descriptor = {
                      .type = "startTimer",
                      .name = "Start Timer",
                      .summary = "Count down in the background, then start any macro that's waiting for it",
                      .icon = "timer",
                      .category = stateStepsCategory,
                      .namePrefix = "timer",
                      .params = {{.key = "name",
                                  .label = "Timer name",
                                  .kind = ParamKind::text(),
                                  .defaultValue = "Timer",
                                  .placeholder = "Timer",
                                  .help = "What the tray shows, and what a \u201CTimer Finishes\u201D trigger "
                                          "looks for. Starting a timer that's already running restarts it.",
                                  .required = true},
                                 {.key = "amount", .label = "For", .kind = ParamKind::number(), .defaultValue = 25,
                                  .required = true},
                                 {.key = "unit", .label = "Unit", .kind = timeUnitKind(), .defaultValue = "minutes"}},
                      .outputs = {{.key = "timer", .label = "The timer's name"},
                                  {.key = "endsAt", .label = "When it will finish"},
                                  {.key = "seconds", .label = "How long it runs for, in seconds"}},
                      .risk = ActionRisk::none(),
                  },
                      .isEngineStep = true},
       .operation = &EngineCore::startTimerStep},
      {.definition = {.descriptor = {
                      .type = "stopTimer",
                      .name = "Stop Timer",
                      .summary = "Stop a running timer early, without triggering anything",
                      .icon = "stop.circle",
                      .category = stateStepsCategory,
                      .namePrefix = "stopTimer",
                      .params = {{.key = "name", .label = "Timer name", .kind = ParamKind::text(),
                                  .defaultValue = "Timer", .placeholder = "Timer", .required = true}},
                      .outputs = {{.key = "wasRunning", .label = "Whether it was running"},
                                  {.key = "secondsLeft", .label = "Seconds it had left"}},
                      .risk = ActionRisk::none(),
                  },
                      .isEngineStep = true},
       .operation = &EngineCore::stopTimerStep},
      {.definition = {.descriptor = {
                      .type = "runMacro",
                      .name = "Run Macro",
                      .summary = "Run another macro, passing inputs and getting its result",
                      .icon = "play.rectangle",
                      .category = stateStepsCategory,
                      .namePrefix = "macro",
                      .params = {{.key = "macro", .label = "Macro", .kind = ParamKind::macro(), .required = true}},
                      .outputs = {{.key = "result", .label = "Returned value"}},
                      .risk = ActionRisk::none(),
                  },
                      .isEngineStep = true},
       .operation = &EngineCore::runMacroStep},
      {.definition = {.descriptor = {
                           .type = "setVariable",
                           .name = "Set Variable",
                           .summary = "Store a value for later steps in this run",
                           .icon = "equal.square",
                           .category = variablesCategory,
                           .namePrefix = "set",
                           .params = {{.key = "name", .label = "Name", .kind = ParamKind::variableName(),
                                       .placeholder = "myVariable", .required = true},
                                      {.key = "value", .label = "Value", .kind = ParamKind::text()}},
                           .outputs = {{.key = "value", .label = "Value"}},
                           .risk = ActionRisk::none(),
                       },
                      .isEngineStep = true},
       .operation = &EngineCore::setVariableStep,
       .keepsToRun = true},
      {.definition = {.descriptor = {
                           .type = "setGlobal",
                           .name = "Set Global Variable",
                           .summary = "Store a value shared by all macros and kept between runs",
                           .icon = "globe",
                           .category = variablesCategory,
                           .namePrefix = "global",
                           .params = {{.key = "name", .label = "Name", .kind = ParamKind::variableName(),
                                       .placeholder = "myGlobal", .required = true},
                                      {.key = "value", .label = "Value", .kind = ParamKind::text()}},
                           .outputs = {{.key = "value", .label = "Value"}},
                           .risk = ActionRisk::none(),
                       },
                      .isEngineStep = true},
       .operation = &EngineCore::setGlobalStep,
       .keepsToRun = true},
  };
}

// Starts the timer through timers_ and goes on once it has started; the countdown isn't awaited
// here.
asio::awaitable<Flow> EngineCore::startTimerStep(const Step& step, const Params& params, RunState& state,
                                                 int) {
  const std::string name = params.requiredString("name");
  // The amount becomes seconds by its unit: the defaults, 25 and minutes, give 1500. The dry-run
  // note, the timer and the seconds output all use this one figure.
  const double seconds = durationOf(params.number("amount"), params.string("unit"), TimeUnit::minutes);
  if (state.options.dryRun) {
    state.skippedNote = "Would start the timer " + brindlet::quoted(name) + " for " + describeDuration(seconds);
    // Name and seconds are already known and go out as real values; only endsAt needs a
    // placeholder, as no timer was started to take it from.
    state.setOutputs(step, {{"timer", name}, {"endsAt", "\u2039When it will finish\u203A"}, {"seconds", seconds}});
    co_return Flow::next;
  }
  const RunningTimer timer = co_await timers_->start(name, seconds, state.macroName, services_->clock());
  // The name goes out trimmed, so " Tea " becomes "Tea". endsAt is text in the current time zone
  // with a time but no date, so a timer that ends after midnight doesn't show that it's the next
  // day.
  state.setOutputs(step,
             {{"timer", std::string(text::trimmedWhitespaceAndNewlines(name))},
              {"endsAt", TimeZone::current().format(timer.endsAt, DateStyle::none, DateStyle::shortStyle)},
              {"seconds", seconds}});
  co_return Flow::next;
}

// A timer that isn't running is no failure: wasRunning is false, secondsLeft is 0 and the run goes
// on.
asio::awaitable<Flow> EngineCore::stopTimerStep(const Step& step, const Params& params, RunState& state,
                                                int) {
  const std::string name = params.requiredString("name");
  std::optional<RunningTimer> timer;
  if (state.options.dryRun) {
    // Only looks the timer up, without stopping it, so even a dry run reports the real wasRunning
    // and secondsLeft.
    timer = co_await timers_->timer(name);
    state.skippedNote = "Would stop the timer " + brindlet::quoted(name) + (timer ? "" : ", which isn't running");
  } else {
    timer = co_await timers_->stop(name);
  }
  // Rounded to whole seconds, so 89.6 left gives 90. The missing timer has to be ruled out before
  // remaining is called.
  const double secondsLeft = timer ? std::round(timer->remaining(services_->clock())) : 0;
  state.setOutputs(step, {{"wasRunning", timer.has_value()}, {"secondsLeft", secondsLeft}});
  co_return Flow::next;
}

// Runs the chosen macro to its end through execute and takes over its result. An end other than
// success becomes an error of this step, so the step's continueOnError decides whether the caller
// goes on.
asio::awaitable<Flow> EngineCore::runMacroStep(const Step& step, const Params& params, RunState& state, int) {
  // Each call runs one level deeper, so this check ends macros that call themselves or each other
  // in a circle. With a limit of 5, a run at depth 4 may still call and the run at depth 5 may
  // not.
  if (state.callDepth >= Engine::maxCallDepth) {
    throw BrindletError::message("Macros are calling each other too deeply (limit " +
                                 text::formatNumber(Engine::maxCallDepth) + ")");
  }
  // Text that isn't an id is treated like the id of a macro that is gone: both give the same
  // error.
  const std::optional<Uuid> id = Uuid::parse(params.string("macro"));
  auto found = id ? macros_.find(*id) : macros_.end();
  if (found == macros_.end()) throw BrindletError::message("The macro to run no longer exists");
  // Held in a local so that neither the call nor the error message depends on the macros_ entry
  // while execute is suspended.
  const MacroRef macro = found->second;

  if (state.options.dryRun) {
    state.skippedNote = "Would run the macro " + brindlet::quoted(macro->name);
    state.setOutputs(step, {{"result", "\u2039Returned value\u203A"}});
    co_return Flow::next;
  }

  constexpr std::string_view inputPrefix = "input.";
  Value::Dict inputs;
  // Inputs are the settings whose key starts with the prefix, which is cut off: "input.city" is
  // passed as "city". An empty value is left out, so the called run isn't handed that input at
  // all.
  for (const auto& [key, value] : params.values) {
    if (key.starts_with(inputPrefix) && !value.isEmpty()) inputs.insert_or_assign(key.substr(inputPrefix.size()), value);
  }
  Value::Dict trigger = {{"type", "macro"},
                         {"name", "Called by " + state.macroName},
                         {"firedAt", iso8601String(services_->clock())}};
  // The called run gets fresh RunOptions rather than the caller's, but shares its cancellation, so
  // cancelling the caller reaches the called run too.
  const RunRecord called =
      co_await execute(macro, std::move(trigger), std::move(inputs), state.callDepth + 1, RunOptions(), state.cancellation);
  // Has to come before the status is read: when the caller itself was cancelled, this step must
  // end as cancelled and not as a failed call.
  state.cancellation.checkCancelled();
  if (called.status == RunStatus::success) {
    state.setOutputs(step, {{"result", called.returnValue}});
    co_return Flow::next;
  }
  std::string message = "Macro " + brindlet::quoted(macro->name) +
                        (called.status == RunStatus::cancelled ? " was cancelled" : " failed");
  if (called.error) message += ": " + *called.error;
  throw BrindletError::message(message);
}

// Stores the value in state.locals, which executeStep hands to the reference scope of later steps.
// There is no dry-run branch: the change stays within the run, so a dry run makes it too and later
// steps resolve against the real value.
asio::awaitable<Flow> EngineCore::setVariableStep(const Step& step, const Params& params, RunState& state,
                                                  int) {
  const std::string name = params.requiredString("name");
  const bool reserved = std::find(reservedNames.begin(), reservedNames.end(), name) != reservedNames.end();
  if (!Template::isIdentifier(name) || reserved) throw invalidVariableName(name);
  const Value value = params.value("value");
  // Setting the same name again replaces the earlier value.
  state.locals.insert_or_assign(name, value);
  state.setOutputs(step, {{"value", value}});
  co_return Flow::next;
}

asio::awaitable<Flow> EngineCore::setGlobalStep(const Step& step, const Params& params, RunState& state,
                                                int) {
  const std::string name = params.requiredString("name");
  if (!Template::isIdentifier(name)) throw invalidVariableName(name);
  const Value value = params.value("value");
  if (state.options.dryRun) {
    // The global keeps its stored value, but the output below still carries the new one for later
    // steps to refer to.
    state.skippedNote = "Would set the global " + brindlet::quoted(name) + " to " + brindlet::quoted(value.stringValue());
  } else {
    co_await globals_->set(name, value);
    // The wait for the write is put off until executeStep reaches a step that could be noticed
    // outside the run, so several globals set in a row cost one wait.
    state.globalsUnwritten = true;
  }
  state.setOutputs(step, {{"value", value}});
  co_return Flow::next;
}

}  // namespace brindlet
