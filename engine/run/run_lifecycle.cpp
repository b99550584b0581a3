// A run from the moment the engine decides to start it to its final record: the last event and
// the conditions of a triggered run, the concurrency policy, the run's own task with its start
// and final records, the follow-up "macro" event, and stopping runs: one macro's, or at a quit
// every run (endRuns, whose cancellation reaches each run from whichever thread calls it).
#include <asio/post.hpp>

#include "run/engine_core.h"
#include "stores/global_store.h"
#include "stores/last_events.h"
#include "stores/timer_center.h"

namespace brindlet {

// Carries a run through three layers: `dispatch` applies the concurrency policy, `execute` does
// the bookkeeping around a task of its own, and `perform` runs the steps inside that task and
// turns whatever happens into a record. Triggered runs come in through `triggered`, which checks
// the conditions before it dispatches. The counts, tasks and queue tails are shared by these
// layers and belong to the strand, so they need no lock. The reason for ending the runs can be set
// from another thread and has its own lock.
EngineCore::EngineCore(asio::any_io_executor executor, Registry registry, std::shared_ptr<GlobalStore> globals,
                       std::shared_ptr<TimerCenter> timers, std::shared_ptr<LastEvents> lastEvents,
                       std::shared_ptr<const Services> services)
    : SerialService(executor),
      registry_(std::make_shared<const Registry>(std::move(registry))),
      globals_(std::move(globals)),
      timers_(std::move(timers)),
      lastEvents_(std::move(lastEvents)),
      services_(std::move(services)) {}

// The registry is swapped whole, never edited, so a coroutine holding the old one can finish with
// it. The trigger index is rebuilt after the swap because it has to match the new registry.
void EngineCore::setRegistry(Registry registry) {
  assertOnStrand();
  registry_ = std::make_shared<const Registry>(std::move(registry));
  indexTriggers();
}

// Counts runs that have reached `execute`; one still waiting in the queue doesn't make its macro
// running.
bool EngineCore::isRunning(const Uuid& macroID) const {
  assertOnStrand();
  auto found = runningCount_.find(macroID);
  return found != runningCount_.end() && found->second > 0;
}

// Only asks the tasks to end. Their entries stay in `runTasks_` until `execute` sees each one
// finish. A run still waiting for its turn has no entry yet, so it isn't reached here.
void EngineCore::stop(const Uuid& macroID) {
  assertOnStrand();
  for (const auto& [runID, entry] : runTasks_) {
    if (entry.macroID == macroID) entry.task.cancel();
  }
}

void EngineCore::endRuns(std::string why) {
  {
    const std::lock_guard guard(endingLock_);
    endedBecause_ = std::move(why);
  }
  // Cancelled after the reason is stored, so a run that wakes up cancelled finds it in
  // `endedBecause`, and with the lock released, so nothing woken here has to wait for it.
  ending_.cancel();
}

// Returns a copy taken under the lock. It is empty unless `endRuns` was called, so a run cancelled
// by `stop` alone ends without an error text.
std::optional<std::string> EngineCore::endedBecause() const {
  const std::lock_guard guard(endingLock_);
  return endedBecause_;
}

asio::awaitable<void> EngineCore::runsEnded() {
  assertOnStrand();
  // The tasks are copied out first: while this waits, `execute` erases entries from `runTasks_`,
  // which would upset a loop over the map itself. Runs that start after the copy aren't waited
  // for.
  std::vector<Task<RunRecord>> underWay;
  underWay.reserve(runTasks_.size());
  for (const auto& [runID, entry] : runTasks_) underWay.push_back(entry.task);
  for (const Task<RunRecord>& task : underWay) {
    try {
      co_await task.wait();
    } catch (const std::exception&) {
      // Ended all the same.
    }
  }
}

asio::awaitable<void> EngineCore::connectTimers() {
  // The engine owns the timer center, so a strong pointer in this callback would keep both alive
  // for good. `weak_from_this` gives an empty pointer until a `shared_ptr` owns the engine, so
  // this can't be done in the constructor.
  TimerCenter::FinishCallback onFinish = [weakCore = weak_from_this(), strand = strand()](const TriggerEvent& event) {
    // The event is captured by value because the reference may be gone by the time the strand gets
    // to it. If the engine has gone by then, the event is dropped.
    asio::post(strand, [weakCore, event] {
      if (std::shared_ptr<EngineCore> core = weakCore.lock()) core->handle(event);
    });
  };
  co_await timers_->setOnFinish(std::move(onFinish));
}

namespace {

RunRecord startRecord(const Uuid& id, const Macro& macro, std::string trigger, Timestamp at) {
  RunRecord record;
  record.id = id;
  record.macroID = macro.id;
  record.macroName = macro.name;
  record.trigger = std::move(trigger);
  record.startedAt = at;
  record.status = RunStatus::running;
  return record;
}

// Waits until the task has ended, however it ended.
template <class T>
asio::awaitable<void> endOf(Task<T> task) {
  try {
    // A failure of the awaited task is swallowed, so one failed run doesn't break the queue behind
    // it.
    co_await task.wait();
  } catch (const std::exception&) {
    // Ended all the same.
  }
}

}  // namespace

void EngineCore::send(const RunRecord& record) const {
  if (observer_) observer_(record);
}

// For a trigger that never reaches its steps: held, dropped, failed on a condition or cancelled in
// the queue. It gets a fresh id and the same start and end time, and observers hear of it once,
// with no running record before it. No follow-up event is sent.
RunRecord EngineCore::sendEnded(const Macro& macro, std::string trigger, RunStatus status,
                                std::optional<std::string> error, Timestamp at) {
  RunRecord record = startRecord(Uuid::random(), macro, std::move(trigger), at);
  record.endedAt = at;
  record.status = status;
  record.error = std::move(error);
  send(record);
  return record;
}

asio::awaitable<std::optional<RunRecord>> EngineCore::triggered(MacroRef macro, Value::Dict trigger,
                                                                CancellationToken cancellation) {
  // Recorded before the conditions are looked at, so an event counts as the last one even when the
  // macro is then held.
  lastEvents_->record(trigger, macro->id, services_->clock());
  std::optional<ConditionConfig> unmet;
  std::optional<std::string> conditionError;
  try {
    // A copy, since the dictionary is needed again below for the record and for `dispatch`.
    Value triggerValue(trigger);
    unmet = co_await unmetCondition(macro, std::move(triggerValue));
  } catch (const CancelledError&) {
    // Passed on, so a cancelled check isn't reported as a failed condition.
    throw;
  } catch (const std::exception& error) {
    conditionError = error.what();
  }
  if (conditionError) {
    co_return sendEnded(*macro, Engine::startedBy(trigger), RunStatus::failed,
                        "Condition failed: " + *conditionError, services_->clock());
  }
  if (unmet) {
    // Looked up again after the wait, when the registry may have been replaced; if the type is no
    // longer there, its raw name is shown.
    const ConditionDefinition* definition = registry_->condition(unmet->type);
    const std::string name = definition ? definition->descriptor.name : unmet->type;
    sendEnded(*macro, Engine::startedBy(trigger), RunStatus::held,
              "Its condition \u201C" + std::string(unmet->negate ? "Not: " : "") + name + "\u201D wasn't met.",
              services_->clock());
    // Observers get the held record, but the caller gets nothing. A failed condition, by contrast,
    // returns its record.
    co_return std::nullopt;
  }
  Value::Dict noInputs;
  auto dispatched = dispatch(std::move(macro), std::move(trigger), std::move(noInputs), RunOptions(),
                             std::move(cancellation));
  co_return co_await std::move(dispatched);
}

// Conditions are checked in order and all must hold. The first unmet one is returned and the rest
// aren't evaluated; an empty result means the run may start.
asio::awaitable<std::optional<ConditionConfig>> EngineCore::unmetCondition(MacroRef macro, Value trigger) {
  if (macro->conditions.empty()) co_return std::nullopt;
  // Conditions see each input's default; values passed by a caller play no part.
  Value::Dict defaults;
  for (const MacroInput& input : macro->inputs) defaults.emplace(input.name, input.defaultValue);
  const Value inputs(std::move(defaults));

  // Held across the waits below, so that `setRegistry` can't free a definition while it is being
  // evaluated.
  const std::shared_ptr<const Registry> registry = registry_;
  for (const ConditionConfig& condition : macro->conditions) {
    const ConditionDefinition* definition = registry->condition(condition.type);
    if (!definition) throw BrindletError::unknownType(condition.type);
    // No step has run yet, so there are no variables or outputs. A condition that refers to one
    // throws, which `triggered` reports as a failed condition.
    const ReferenceScope scope{.trigger = trigger,
                               .inputs = inputs,
                               .locals = nullptr,
                               .outputs = nullptr,
                               .macroName = macro->name,
                               .readsNothing = false};
    const Params params = co_await resolve(condition.params, definition->descriptor.params, scope);
    const bool met = co_await definition->evaluate(params);
    // Unmet when the answer equals the negation: false for a plain condition, or true for one
    // marked "Not". A "Not" condition that evaluates to false therefore passes.
    if (met == condition.negate) co_return condition;
  }
  co_return std::nullopt;
}

asio::awaitable<RunRecord> EngineCore::dispatch(MacroRef macro, Value::Dict trigger, Value::Dict inputs,
                                                RunOptions options, CancellationToken cancellation) {
  assertOnStrand();
  switch (macro->concurrency) {
    case ConcurrencyPolicy::drop:
      // No wait lies between this check and the count raised in `execute`, so two triggers in
      // quick succession can't both find the macro idle.
      if (isRunning(macro->id)) {
        co_return sendEnded(*macro, Engine::startedBy(trigger), RunStatus::dropped,
                            "Already running, so this trigger was ignored.", services_->clock());
      }
      break;
    case ConcurrencyPolicy::queue: {
      // The tail is read and replaced without a wait in between, so queued runs start in the
      // order they were dispatched. A run whose caller gives up before its turn leaves the queue
      // at once, and the run behind it still waits for the one ahead.
      std::optional<Task<void>> ahead;
      if (auto tail = queueTails_.find(macro->id); tail != queueTails_.end()) ahead = tail->second;
      Task<RunRecord> queued = spawn(
          strand(),
          [self = shared_from_this(), ahead, macro, trigger = std::move(trigger), inputs = std::move(inputs),
           options = std::move(options)](CancellationToken token) mutable -> asio::awaitable<RunRecord> {
            if (ahead) {
              // False when the token was cancelled before the run ahead ended. This run then gets
              // a cancelled record and never reaches `execute`.
              const bool turnCame = co_await ahead->endsBefore(token);
              if (!turnCame) {
                co_return self->sendEnded(*macro, Engine::startedBy(trigger), RunStatus::cancelled, std::nullopt,
                                          self->services_->clock());
              }
            }
            co_return co_await self->execute(macro, std::move(trigger), std::move(inputs), 0, std::move(options),
                                             std::move(token));
          },
          cancellation);
      // The new tail ends only when both the run ahead and this one have ended. Say A runs, B
      // waits and C comes after B: if B gives up, B's tail still waits for A, so C doesn't start
      // beside A. The tail ignores its own token for the same reason.
      queueTails_.insert_or_assign(macro->id, spawn(strand(), [ahead, queued](CancellationToken) -> asio::awaitable<void> {
                                     if (ahead) {
                                       auto aheadEnded = endOf(*ahead);
                                       co_await std::move(aheadEnded);
                                     }
                                     auto queuedEnded = endOf(queued);
                                     co_await std::move(queuedEnded);
                                   }));
      co_return co_await queued.wait();
    }
    case ConcurrencyPolicy::parallel:
      break;
  }
  co_return co_await execute(std::move(macro), std::move(trigger), std::move(inputs), 0, std::move(options),
                             std::move(cancellation));
}

// `waiter` is the caller's token and is used for the wait; the task itself is spawned under the
// engine-wide ending token.
asio::awaitable<RunRecord> EngineCore::execute(MacroRef macro, Value::Dict trigger, Value::Dict inputs,
                                               int callDepth, RunOptions options, CancellationToken waiter) {
  assertOnStrand();
  // Once the runs were ended, none starts.
  if (ending_.isCancelled()) throw CancelledError();
  // Raised before the first wait, so `isRunning` is true from the moment the run is accepted.
  ++runningCount_[macro->id];
  const Uuid runID = Uuid::random();
  const bool dryRun = options.dryRun;
  Task<RunRecord> task = spawn(
      strand(),
      [self = shared_from_this(), runID, macro, trigger = std::move(trigger), inputs = std::move(inputs), callDepth,
       options = std::move(options)](CancellationToken cancellation) mutable {
        return self->perform(runID, macro, std::move(trigger), std::move(inputs), callDepth, std::move(options),
                             std::move(cancellation));
      },
      ending_.token());
  // This entry is how `stop` and `runsEnded` find the run.
  runTasks_.insert_or_assign(runID, RunEntry{macro->id, task});

  const RunRecord record = co_await task.wait(std::move(waiter));
  assertOnStrand();

  runTasks_.erase(runID);
  // Erased at zero, so the map holds only macros that have a run under way.
  if (--runningCount_[macro->id] == 0) runningCount_.erase(macro->id);
  // Only a real, top-level run that succeeded or failed is announced; dry runs, runs called by
  // another macro and cancelled runs aren't. The count is already lowered, so a macro set off by
  // its own follow-up isn't dropped on account of the run that just ended.
  if (callDepth == 0 && !dryRun && (record.status == RunStatus::success || record.status == RunStatus::failed)) {
    sendFollowUp(*macro, record);
  }
  co_return record;
}

void EngineCore::sendFollowUp(const Macro& macro, const RunRecord& record) {
  handle(TriggerEvent("macro",
                      {{"event", record.status == RunStatus::success ? "succeeded" : "failed"},
                       {"macro", macro.name},
                       {"macroID", macro.id.string()},
                       {"error", record.error.value_or("")}},
                      services_->clock()));
}

// Failures thrown by the steps don't leave this function: they become the status and error of the
// record, which is why `execute` can read a status for failed runs too.
asio::awaitable<RunRecord> EngineCore::perform(Uuid runID, MacroRef macro, Value::Dict trigger, Value::Dict inputs,
                                               int callDepth, RunOptions options, CancellationToken cancellation) {
  assertOnStrand();
  Value::Dict runInputs;
  for (const MacroInput& input : macro->inputs) {
    if (input.name.empty()) continue;
    auto given = inputs.find(input.name);
    // Only inputs the macro declares get through. With a defaulting to 1 and b to 2, a caller
    // passing b = 5 and c = 9 gives a = 1 and b = 5.
    runInputs.insert_or_assign(input.name, given != inputs.end() ? given->second : input.defaultValue);
  }

  RunState state;
  state.trigger = Value(std::move(trigger));
  state.inputs = Value(std::move(runInputs));
  state.callDepth = callDepth;
  state.macroName = macro->name;
  // Read back from the state because `trigger` itself has been moved from.
  state.record = startRecord(runID, *macro, Engine::startedBy(*state.trigger.dictPayload()), services_->clock());
  state.record.isDryRun = options.dryRun;
  // Noted before the gate is taken out on the next line. Later this flag tells a run whose gate
  // has gone from one that never had a gate.
  state.stepsThrough = options.gate != nullptr;
  // Leaves the run with just a weak hold on the gate. It must come before the options are moved,
  // or `state.options` would keep the gate alive.
  state.gate = std::exchange(options.gate, nullptr);
  state.options = std::move(options);
  state.cancellation = std::move(cancellation);
  send(state.record);

  try {
    // The returned `Flow` is ignored: a run ended by Stop & Return is as much a success as one
    // that reached its last step.
    co_await executeSteps(macro->actions, state, 0);
    state.record.status = RunStatus::success;
  } catch (const StepFailure& failure) {
    // Caught ahead of `std::exception`, its base class, or the name of the failing step would be
    // lost.
    state.record.status = RunStatus::failed;
    state.record.error = "\u201C" + failure.stepName + "\u201D failed: " + failure.message;
  } catch (const CancelledError&) {
    state.record.status = RunStatus::cancelled;
    // Holds the reason given to `endRuns`, or nothing when just this run was stopped.
    state.record.error = endedBecause();
  } catch (const std::exception& error) {
    state.record.status = RunStatus::failed;
    state.record.error = error.what();
  }
  // Whoever hears of the end acts on the run's globals: they are on disk first.
  co_await globalsWritten(state);
  state.record.returnValue = state.returnValue;
  // Taken after the wait for the globals, so the run's duration includes that write.
  state.record.endedAt = services_->clock();
  send(state.record);
  co_return state.record;
}

}  // namespace brindlet
