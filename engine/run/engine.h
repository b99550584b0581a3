#pragma once
// The run engine: owns the current macros and the catalogue, turns trigger events into runs and
// carries out each run's steps, and sends a record of everything it does to one observer.
//
// A serialised service: its state lives on its own strand and every operation below is carried
// out there, one at a time; callers await them from any executor. Each run is a coroutine of
// its own on that strand, which it gives up whenever it waits (for an action, a nested run, the
// step gate), so runs proceed side by side. Runs keep the engine alive until they end.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "async/task.h"
#include "base/time.h"
#include "base/uuid.h"
#include "catalogue/params.h"
#include "catalogue/registry.h"
#include "model/macro.h"
#include "services/services.h"
#include "model/run_record.h"

namespace brindlet {

class EngineCore;
class GlobalStore;
class LastEvents;
class TimerCenter;

class Engine {
 public:
  // Receives every record the engine makes, on the engine's strand and in the order they are
  // made: it must hand the record on and never wait for the engine.
  using RunObserver = std::function<void(const RunRecord& record)>;
  // A run started by a trigger: gives the run's final record, or nothing when one of the
  // macro's conditions held it back.
  using RunTask = Task<std::optional<RunRecord>>;

  // The deepest a run may be nested below a run started by a trigger or by hand.
  static constexpr int maxCallDepth = 16;
  // Per macro: the fire that finds `count` accepted fires less than `window` seconds before
  // it is refused, and the macro's triggers then rest for `suspension` seconds.
  struct RateLimit {
    int count;
    double window;
    double suspension;
  };
  static constexpr RateLimit rateLimit{10, 10.0, 60.0};

  // `services` go to every action; their clock gives the current time where a run needs it
  // (start and end of runs, "firedAt" of runs not started by an event, timers), while trigger
  // intake goes by each event's own date.
  Engine(asio::any_io_executor executor, Registry registry, std::shared_ptr<GlobalStore> globals,
         std::shared_ptr<TimerCenter> timers, std::shared_ptr<LastEvents> lastEvents,
         std::shared_ptr<const Services> services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  asio::awaitable<Registry> registry();
  // Hands every finished named timer to handle(); the engine is held weakly, so timers that
  // finish after it is gone start nothing.
  asio::awaitable<void> connectTimers();
  // Replaces the macro set (a later macro with an id already given wins). A macro that is new
  // or changed in any field has its rate-limit count and suspension lifted. Runs in progress
  // go on with the macro as they started it.
  asio::awaitable<void> setMacros(std::vector<MacroRef> macros);
  // The same for macros nobody else holds.
  asio::awaitable<void> setMacros(std::vector<Macro> macros);
  // Every later lookup uses the new catalogue, also in runs already going.
  asio::awaitable<void> setRegistry(Registry registry);
  // Pauses or resumes every trigger.
  asio::awaitable<void> setPaused(bool paused);
  asio::awaitable<void> setRunObserver(RunObserver observer);

  // Ends every run under way and starts no more: from then on each run ends "cancelled" with
  // `why` as its error, at its next step or as soon as the step it is in heeds cancellation, and
  // a run asked for later doesn't start (CancelledError). Called from any thread, it acts at once,
  // also while a run keeps the engine's strand busy; for the application's quit.
  void endRuns(std::string why);
  // Gives once every run under way has ended.
  asio::awaitable<void> runsEnded();

  asio::awaitable<bool> isRunning(Uuid macroID);
  // Cancels every run of the macro in progress (the person's Stop); they end "cancelled" before
  // their next step. Runs still queued start when their turn comes. A run paused at a step gate stays paused
  // until its gate is released or let go.
  asio::awaitable<void> stop(Uuid macroID);

  // Starts a run of every enabled macro with a trigger that matches the event and is not held
  // back by pause, snooze or the rate limit, and gives those runs without waiting for them.
  // Refused triggers are recorded before it returns.
  asio::awaitable<std::vector<RunTask>> handle(TriggerEvent event);

  // A run of one macro by hand: also when it is switched off or snoozed or triggers are
  // paused. Nothing when no macro has the id.
  asio::awaitable<std::optional<RunRecord>> runManually(Uuid macroID, Value::Dict inputs,
                                                        RunOptions options);
  // Nothing while paused, or when the macro is missing, switched off or does not allow links
  // (agents). Cancelling `cancellation` withdraws this run alone: it ends "cancelled" before its
  // next step, or, still queued, at once, without its turn.
  asio::awaitable<std::optional<RunRecord>> runFromLink(Uuid macroID, Value::Dict inputs,
                                                        CancellationToken cancellation = {});
  asio::awaitable<std::optional<RunRecord>> runForAgent(Uuid macroID, Value::Dict inputs,
                                                        CancellationToken cancellation = {});

  // What a dry run says a step would do: the action's name and up to three of its settings,
  // "Notify (Title: Done; Message: Copied)".
  static std::string describe(const ActionDescriptor& descriptor, const Params& params);
  // The text naming what started a run: "@startedBy", else "name", else "type", else empty.
  static std::string startedBy(const Value::Dict& triggerValues);

 private:
  std::shared_ptr<EngineCore> core_;
};

}  // namespace brindlet
