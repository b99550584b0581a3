// The step interpreter: carries out a list of steps for one run, keeps a log line per step, lets
// a step-through gate hold the run before each step, and decides what a failing step does to
// the rest of the run.
#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <utility>

#include "run/dry_run_description.h"
#include "run/engine_core.h"
#include "stores/global_store.h"
#include "text/text.h"

namespace brindlet {

namespace {

// Applies to each output value in the log; the run's own outputs stay whole.
constexpr std::size_t longestLoggedText = 400;
// Actions that only compute from their settings: a dry run carries them out even when it must
// read nothing, and nobody outside the run sees them.
constexpr std::array<std::string_view, 3> pureActionTypes = {"calculate", "formatDate", "changeText"};

// Asked in two places: whether a dry run that reads nothing may carry an action out, and whether a
// step may skip the wait for unwritten globals.
bool onlyComputes(std::string_view type) {
  return std::find(pureActionTypes.begin(), pureActionTypes.end(), type) != pureActionTypes.end();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Gives an empty dict when the step left no outputs, for instance because it failed before setting
// them.
Value::Dict loggedOutputs(const RunState& state, const std::string& stepName) {
  Value::Dict shortened;
  auto found = state.outputs.find(stepName);
  if (found == state.outputs.end()) return shortened;
  if (const Value::Dict* outputs = found->second.dictPayload()) {
    for (const auto& [key, value] : *outputs) {
      shortened.emplace_hint(shortened.end(), key, value.truncated(longestLoggedText));
    }
  }
  return shortened;
}

std::string failureMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "Unknown error";
  }
}

// Rethrows the stored exception to test its type, so a class derived from Error counts as well.
template <class Error>
bool isA(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Error&) {
    return true;
  } catch (...) {
    return false;
  }
}

StepLog startLog(const Step& step, int indent, Timestamp at) {
  StepLog log;
  log.startedAt = at;
  log.stepID = step.id;
  log.name = step.name;
  log.type = step.type;
  log.label = text::trimmedWhitespaceAndNewlines(step.label);
  log.indent = indent;
  log.status = RunStatus::running;
  return log;
}

// Whether a dry run carries the action out rather than describing it.
bool dryRunCarriesOut(const ActionDescriptor& descriptor, const RunOptions& options) {
  if (!descriptor.readOnly) return false;
  // The readOnly mark is needed in either case; being in pureActionTypes only matters once the dry
  // run must read nothing.
  if (!options.readsNothing) return true;
  return onlyComputes(descriptor.type);
}

}  // namespace

asio::awaitable<Flow> EngineCore::executeSteps(const std::vector<Step>& steps, RunState& state, int indent) {
  for (const Step& step : steps) {
    if (!step.isEnabled) continue;
    state.cancellation.checkCancelled();
    if (state.stepsThrough) {
      // Sent before the pause, so the record shown while the run waits includes the steps logged
      // so far.
      send(state.record);
      std::shared_ptr<StepGate> gate = state.gate.lock();
      if (!gate) throw CancelledError();
      // wait posts its question as soon as it's called, so the strong reference can be dropped
      // before the answer is awaited. Keeping it would make the run itself an owner of the gate,
      // and letting the gate go elsewhere would no longer release the run.
      asio::awaitable<bool> answer = gate->wait(step.id);
      gate.reset();  // a gate let go while the run waits answers false
      const bool letThrough = co_await std::move(answer);
      if (!letThrough) throw CancelledError();
      // Stopped while it waited: the step it was let through to is not carried out.
      state.cancellation.checkCancelled();
    }

    // Logged before the step runs and found again by position, so a step that holds others comes
    // ahead of their entries.
    const std::size_t position = state.record.steps.push_back(startLog(step, indent, services_->clock()));
    const auto started = std::chrono::steady_clock::now();
    state.skippedNote.reset();

    std::exception_ptr error;
    Flow flow = Flow::next;
    try {
      flow = co_await executeStep(step, state, indent);
    } catch (...) {
      error = std::current_exception();
    }

    if (!error) {
      state.record.steps.update(position, [&](StepLog& log) {
        log.status = state.skippedNote ? RunStatus::skipped : RunStatus::success;
        log.message = state.skippedNote;
        log.duration = secondsSince(started);
        log.outputs = loggedOutputs(state, step.name);
      });
      // Cleared so that a skipped step inside another doesn't make the enclosing step count as
      // skipped too.
      state.skippedNote.reset();
      if (state.stepsThrough || state.options.dryRun) send(state.record);
      if (flow == Flow::stop) co_return Flow::stop;
      continue;
    }

    // Comes before continueOnError is looked at, so a cancelled run can't carry on. Whatever error
    // a step gives once cancellation is set counts as cancelled.
    if (isA<CancelledError>(error) || state.cancellation.isCancelled()) {
      state.record.steps.update(position, [&](StepLog& log) {
        log.status = RunStatus::cancelled;
        log.duration = secondsSince(started);
        log.outputs = loggedOutputs(state, step.name);
      });
      throw CancelledError();
    }

    const std::string message = failureMessage(error);
    // A StepFailure comes from an inner list that has already logged its message, so this entry
    // only says that a nested step failed.
    const bool nested = isA<StepFailure>(error);
    if (step.continueOnError) {
      Value::Dict outputs;
      // Outputs set before the failure are kept and "error" is added: {"value": 1} becomes
      // {"value": 1, "error": message}. This is done before the log update so that the logged
      // outputs include it.
      if (auto found = state.outputs.find(step.name); found != state.outputs.end() && found->second.isDict()) {
        outputs = *found->second.dictPayload();
      }
      outputs.insert_or_assign("error", Value(message));
      state.outputs.insert_or_assign(step.name, Value(std::move(outputs)));
    }
    state.record.steps.update(position, [&](StepLog& log) {
      log.status = RunStatus::failed;
      log.message = !nested                ? message
                    : step.continueOnError ? "A nested step failed (continuing)"
                                           : "A nested step failed";
      log.duration = secondsSince(started);
      log.outputs = loggedOutputs(state, step.name);
    });
    if (step.continueOnError) continue;
    // Passed on unchanged, so the failure that reaches the top still names the innermost step and
    // not the ones around it.
    if (nested) std::rethrow_exception(error);
    throw StepFailure(step.name, message);
  }
  co_return Flow::next;
}

// Finds the action by type, resolves its settings against the run's current values, then hands
// over to an engine operation or runAction. A type without a definition, or a definition with
// nothing to carry it out, ends as unknownType.
asio::awaitable<Flow> EngineCore::executeStep(const Step& step, RunState& state, int indent) {
  assertOnStrand();
  // The catalogue as it is now; the run keeps it while the step goes on.
  const std::shared_ptr<const Registry> registry = registry_;
  const ActionDefinition* action = registry->action(step.type);
  if (!action) throw BrindletError::unknownType(step.type);

  const ReferenceScope scope{.trigger = state.trigger,
                             .inputs = state.inputs,
                             .locals = &state.locals,
                             .outputs = &state.outputs,
                             .macroName = state.macroName,
                             .readsNothing = state.options.readsNothing,
                             .resolutions = &action->resolutions};
  const Params params = co_await resolve(step.params, action->descriptor.params, scope);

  if (action->isEngineStep) {
    const auto& ownSteps = EngineCore::ownSteps();
    const auto own = ownSteps.find(step.type);
    if (own == ownSteps.end()) throw BrindletError::unknownType(step.type);
    if (!own->second.keepsToRun) {
      co_await globalsWritten(state);
    }
    Flow flow = co_await executeOwnStep(own->second, step, params, state, indent);
    co_return flow;
  }
  if (!action->run) throw BrindletError::unknownType(step.type);
  if (!onlyComputes(step.type)) {
    co_await globalsWritten(state);
  }
  Flow flow = co_await runAction(*action, step, params, state);
  co_return flow;
}

// Waits only if a global was set since the last wait. With two setGlobal steps, a calculate and
// then an action outside pureActionTypes, the only wait comes before that last action.
asio::awaitable<void> EngineCore::globalsWritten(RunState& state) {
  if (!std::exchange(state.globalsUnwritten, false)) co_return;
  co_await globals_->written();
}

asio::awaitable<Flow> EngineCore::runAction(const ActionDefinition& action, const Step& step,
                                            const Params& params, RunState& state) {
  if (!state.options.dryRun || dryRunCarriesOut(action.descriptor, state.options)) {
    // Named: g++ 12 destroys an aggregate that is a temporary inside a co_await expression twice.
    const ActionContext context{.macroName = state.macroName,
                                .stepName = step.name,
                                .cancellation = state.cancellation,
                                .services = services_};
    Value::Dict outputs = co_await action.run(params, context);
    state.outputs.insert_or_assign(step.name, Value(std::move(outputs)));
    co_return Flow::next;
  }
  // Each declared output gets its label as text, so an output labelled "Path" gives ‹Path›
  // wherever a later step refers to it.
  Value::Dict placeholders;
  for (const OutputSpec& output : action.descriptor.outputs) {
    placeholders.emplace(output.key, Value("\u2039" + output.label + "\u203A"));
  }
  state.outputs.insert_or_assign(step.name, Value(std::move(placeholders)));
  // Setting the note is what makes executeSteps log the step as skipped rather than successful.
  state.skippedNote = "Would: " + dryRunDescription(action.descriptor, params);
  co_return Flow::next;
}

}  // namespace brindlet
