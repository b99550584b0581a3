/*
 * Passes the engine's awaited operations on to one shared EngineCore, each as a small function
 * that onStrand carries out on the core's strand. Arguments are captured by value or moved in, so
 * they last until the strand gets to them. endRuns calls the core directly, while describe and
 * startedBy use no engine state at all.
 */
#include "run/engine.h"

#include "async/serial_service.h"
#include "run/dry_run_description.h"
#include "run/engine_core.h"

namespace brindlet {

Engine::Engine(asio::any_io_executor executor, Registry registry, std::shared_ptr<GlobalStore> globals,
               std::shared_ptr<TimerCenter> timers, std::shared_ptr<LastEvents> lastEvents,
               std::shared_ptr<const Services> services)
    : core_(std::make_shared<EngineCore>(std::move(executor), std::move(registry), std::move(globals),
                                         std::move(timers), std::move(lastEvents), std::move(services))) {}

// Gives up only this object's share of the core; a run in progress holds its own share and can
// still finish.
Engine::~Engine() = default;

asio::awaitable<Registry> Engine::registry() {
  // The copy is made on the strand, so the caller never holds a reference into a registry that
  // setRegistry may replace.
  return onStrand(core_, [](EngineCore& core) -> Registry { return core.registry(); });
}

asio::awaitable<void> Engine::connectTimers() {
  return onStrand(core_, [](EngineCore& core) { return core.connectTimers(); });
}

asio::awaitable<void> Engine::setMacros(std::vector<MacroRef> macros) {
  // Without mutable the captured list would be const, and the move into the core would silently
  // copy it.
  return onStrand(core_, [macros = std::move(macros)](EngineCore& core) mutable { core.setMacros(std::move(macros)); });
}

// No coroutine itself: the macros are wrapped as shared constants at the call, before anything is
// awaited, and the other overload does the rest.
asio::awaitable<void> Engine::setMacros(std::vector<Macro> macros) {
  std::vector<MacroRef> shared;
  shared.reserve(macros.size());
  for (Macro& macro : macros) shared.push_back(std::make_shared<const Macro>(std::move(macro)));
  return setMacros(std::move(shared));
}

asio::awaitable<void> Engine::setRegistry(Registry registry) {
  return onStrand(core_,
                [registry = std::move(registry)](EngineCore& core) mutable { core.setRegistry(std::move(registry)); });
}

asio::awaitable<void> Engine::setPaused(bool paused) {
  return onStrand(core_, [paused](EngineCore& core) { core.setPaused(paused); });
}

asio::awaitable<void> Engine::setRunObserver(RunObserver observer) {
  return onStrand(core_,
                [observer = std::move(observer)](EngineCore& core) mutable { core.setRunObserver(std::move(observer)); });
}

// Skips onStrand, so it doesn't queue behind a busy run. What the core touches on this path must
// therefore bear calls from any thread.
void Engine::endRuns(std::string why) { core_->endRuns(std::move(why)); }

asio::awaitable<void> Engine::runsEnded() {
  return onStrand(core_, [](EngineCore& core) { return core.runsEnded(); });
}

asio::awaitable<bool> Engine::isRunning(Uuid macroID) {
  return onStrand(core_, [macroID](EngineCore& core) { return core.isRunning(macroID); });
}

asio::awaitable<void> Engine::stop(Uuid macroID) {
  return onStrand(core_, [macroID](EngineCore& core) { core.stop(macroID); });
}

asio::awaitable<std::vector<Engine::RunTask>> Engine::handle(TriggerEvent event) {
  // The core takes the event by reference; that suffices because its handle is a plain function,
  // finished before the captured event goes.
  return onStrand(core_, [event = std::move(event)](EngineCore& core) { return core.handle(event); });
}

asio::awaitable<std::optional<RunRecord>> Engine::runManually(Uuid macroID, Value::Dict inputs, RunOptions options) {
  return onStrand(core_, [macroID, inputs = std::move(inputs), options = std::move(options)](EngineCore& core) mutable {
    return core.runManually(macroID, std::move(inputs), std::move(options));
  });
}

asio::awaitable<std::optional<RunRecord>> Engine::runFromLink(Uuid macroID, Value::Dict inputs,
                                                              CancellationToken cancellation) {
  return onStrand(core_, [macroID, inputs = std::move(inputs), cancellation](EngineCore& core) mutable {
    // The false marks the run as asked for by a link, not an agent; runForAgent differs only in
    // this flag.
    return core.runRequested(macroID, std::move(inputs), false, std::move(cancellation));
  });
}

asio::awaitable<std::optional<RunRecord>> Engine::runForAgent(Uuid macroID, Value::Dict inputs,
                                                              CancellationToken cancellation) {
  return onStrand(core_, [macroID, inputs = std::move(inputs), cancellation](EngineCore& core) mutable {
    return core.runRequested(macroID, std::move(inputs), true, std::move(cancellation));
  });
}

std::string Engine::describe(const ActionDescriptor& descriptor, const Params& params) {
  return dryRunDescription(descriptor, params);
}

// The first key present decides, even if its text is empty: "name" Tea with "type" timer gives
// "Tea", but an empty "@startedBy" beside them gives an empty text.
std::string Engine::startedBy(const Value::Dict& triggerValues) {
  for (const char* key : {"@startedBy", "name", "type"}) {
    if (auto found = triggerValues.find(key); found != triggerValues.end()) return found->second.stringValue();
  }
  return "";
}

}  // namespace brindlet
