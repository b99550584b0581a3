#pragma once
// The engine's state and its operations, all carried out on the engine's strand. Engine (the
// public face) forwards to it; runs hold it alive until they end. Only the engine's own files
// include this.
#include <cassert>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/strand.hpp>

#include "async/cancellation.h"
#include "async/serial_service.h"
#include "async/task.h"
#include "run/engine.h"
#include "run/run_state.h"
#include "run/template_cache.h"
#include "run/trigger_index.h"

namespace brindlet {

// What references in a step's or condition's settings can reach.
struct ReferenceScope {
  const Value& trigger;        // a dictionary
  const Value& inputs;         // a dictionary
  const Variables* locals;     // nothing for conditions
  const Variables* outputs;    // nothing for conditions
  const std::string& macroName;
  bool readsNothing;           // "mac" gives placeholders
  // The action's settings that resolve by a rule of their own; nothing for conditions.
  const std::map<std::string, TextResolution>* resolutions = nullptr;
};

class EngineCore : public SerialService, public std::enable_shared_from_this<EngineCore> {
 public:
  EngineCore(asio::any_io_executor executor, Registry registry, std::shared_ptr<GlobalStore> globals,
             std::shared_ptr<TimerCenter> timers, std::shared_ptr<LastEvents> lastEvents,
             std::shared_ptr<const Services> services);

  // Every operation below touches the engine's state and runs on its strand (assertOnStrand).

  // ---- Set-up (trigger_intake.cpp, run_lifecycle.cpp) ----
  const Registry& registry() const { return *registry_; }
  void setRegistry(Registry registry);
  void setMacros(std::vector<MacroRef> macros);
  void setPaused(bool paused) {
    assertOnStrand();
    paused_ = paused;
  }
  void setRunObserver(Engine::RunObserver observer) {
    assertOnStrand();
    observer_ = std::move(observer);
  }
  asio::awaitable<void> connectTimers();
  bool isRunning(const Uuid& macroID) const;
  void stop(const Uuid& macroID);
  // From any thread (Engine::endRuns).
  void endRuns(std::string why);
  asio::awaitable<void> runsEnded();

  // ---- Trigger intake (trigger_intake.cpp) ----
  std::vector<Engine::RunTask> handle(const TriggerEvent& event);

  // ---- Manual, link and agent runs (manual_runs.cpp) ----
  asio::awaitable<std::optional<RunRecord>> runManually(Uuid macroID, Value::Dict inputs,
                                                        RunOptions options);
  asio::awaitable<std::optional<RunRecord>> runRequested(Uuid macroID, Value::Dict inputs, bool forAgent,
                                                         CancellationToken cancellation);

 private:
  // ---- Runs (run_lifecycle.cpp) ----
  asio::awaitable<std::optional<RunRecord>> triggered(MacroRef macro, Value::Dict trigger,
                                                      CancellationToken cancellation);
  asio::awaitable<std::optional<ConditionConfig>> unmetCondition(MacroRef macro, Value trigger);
  // `cancellation` cancelled stops the run, or takes it out of its queue before its turn.
  asio::awaitable<RunRecord> dispatch(MacroRef macro, Value::Dict trigger, Value::Dict inputs,
                                      RunOptions options, CancellationToken cancellation);
  // `waiter` cancelled cancels the run too.
  asio::awaitable<RunRecord> execute(MacroRef macro, Value::Dict trigger, Value::Dict inputs,
                                     int callDepth, RunOptions options, CancellationToken waiter);
  asio::awaitable<RunRecord> perform(Uuid runID, MacroRef macro, Value::Dict trigger,
                                     Value::Dict inputs, int callDepth, RunOptions options,
                                     CancellationToken cancellation);
  void sendFollowUp(const Macro& macro, const RunRecord& record);
  // Sends a record of a trigger that led to no run, ended at `at`, and gives it.
  RunRecord sendEnded(const Macro& macro, std::string trigger, RunStatus status, std::optional<std::string> error,
                      Timestamp at);
  void send(const RunRecord& record) const;
  // The sentence endRuns was given; nothing before it was called.
  std::optional<std::string> endedBecause() const;

  // ---- Trigger intake helpers (trigger_intake.cpp) ----
  void holdIfMatching(const TriggerIndex::Candidate& candidate, const TriggerEvent& event,
                      const TriggerDescriptor& firing, const TriggerEventView* view);
  // The intake made anew for the current macros and registry.
  void indexTriggers();
  bool isSuspended(const Uuid& macroID, Timestamp at);
  // Counts the fire; false when the rate limit refuses it (after recording that).
  bool admitFire(const Macro& macro, const TriggerDescriptor& firing, Timestamp at);

  // ---- Steps (step_interpreter.cpp) ----
  asio::awaitable<Flow> executeSteps(const std::vector<Step>& steps, RunState& state, int indent);
  asio::awaitable<Flow> executeStep(const Step& step, RunState& state, int indent);
  asio::awaitable<Flow> runAction(const ActionDefinition& action, const Step& step,
                                  const Params& params, RunState& state);
  // Waits until the globals the run changed are on disk, if it changed any since it last did.
  asio::awaitable<void> globalsWritten(RunState& state);

  // ---- Settings (settings_resolver.cpp) ----
  // `settings` and `paramSpecs` must outlive the resolution (a step's, kept by its run).
  asio::awaitable<Params> resolve(const Value::Dict& settings, const std::vector<ParamSpec>& paramSpecs,
                                  ReferenceScope scope);

  // ---- The engine's own step types (flow_steps.cpp, state_steps.cpp) ----
 public:
  using OwnStepOperation = asio::awaitable<Flow> (EngineCore::*)(const Step&, const Params&, RunState&, int);
  // One of the engine's own step types: its catalogue entry and the operation that carries it out.
  struct OwnStep {
    ActionDefinition definition;
    OwnStepOperation operation;
    // It reaches only the run's own state and the globals in memory: nobody outside the run
    // sees it, so the run's unwritten globals need not be on disk before it.
    bool keepsToRun = false;
  };
  // Every one of them, by type.
  static const std::map<std::string, OwnStep, std::less<>>& ownSteps();

 private:
  static std::vector<OwnStep> flowSteps();
  static std::vector<OwnStep> stateSteps();
  asio::awaitable<Flow> executeOwnStep(const OwnStep& ownStep, const Step& step, const Params& params,
                                       RunState& state, int indent);
  asio::awaitable<Flow> ifStep(const Step& step, const Params& params, RunState& state, int indent);
  asio::awaitable<Flow> repeatStep(const Step& step, const Params& params, RunState& state, int indent);
  asio::awaitable<Flow> forEachStep(const Step& step, const Params& params, RunState& state, int indent);
  asio::awaitable<Flow> setVariableStep(const Step& step, const Params& params, RunState& state, int indent);
  asio::awaitable<Flow> setGlobalStep(const Step& step, const Params& params, RunState& state, int indent);
  asio::awaitable<Flow> startTimerStep(const Step& step, const Params& params, RunState& state, int indent);
  asio::awaitable<Flow> stopTimerStep(const Step& step, const Params& params, RunState& state, int indent);
  asio::awaitable<Flow> runMacroStep(const Step& step, const Params& params, RunState& state, int indent);
  asio::awaitable<Flow> stopStep(const Step& step, const Params& params, RunState& state, int indent);

  struct RunEntry {
    Uuid macroID;
    Task<RunRecord> task;
  };

  std::shared_ptr<const Registry> registry_;  // runs keep the one they looked into
  const std::shared_ptr<GlobalStore> globals_;
  const std::shared_ptr<TimerCenter> timers_;
  const std::shared_ptr<LastEvents> lastEvents_;
  const std::shared_ptr<const Services> services_;

  std::unordered_map<Uuid, MacroRef> macros_;
  // The enabled macros by the trigger types they have, in the order macros_ lists them; made
  // again whenever the macros or the registry change.
  TriggerIndex intake_;
  // The templates of the macros' settings, parsed when the macros are handed over.
  TemplateCache settingTemplates_;
  bool paused_ = false;
  std::unordered_map<Uuid, int> runningCount_;
  std::unordered_map<Uuid, Task<void>> queueTails_;
  std::unordered_map<Uuid, std::vector<Timestamp>> recentFires_;
  std::unordered_map<Uuid, Timestamp> suspendedUntil_;
  std::unordered_map<Uuid, RunEntry> runTasks_;  // by run id
  Engine::RunObserver observer_;
  // Every run's cancellation hangs off this one, which endRuns cancels from whichever thread
  // calls it; the sentence the runs then end with is the one member read off the strand, under
  // its own lock.
  CancellationSource ending_;
  mutable std::mutex endingLock_;
  std::optional<std::string> endedBecause_;
};

}  // namespace brindlet
