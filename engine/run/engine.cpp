#include "run/engine.h"

#include <type_traits>

#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include "run/dry_run_description.h"
#include "run/engine_core.h"

namespace brindlet {

namespace {

template <class T>
struct IsAwaitable : std::false_type {};
template <class T>
struct IsAwaitable<asio::awaitable<T>> : std::true_type {};

// Carries out operation(core) on the core's strand, keeping the core alive meanwhile, and gives
// its result; the operation gives a value or an awaitable. Not a coroutine itself, so that no
// caller makes a closure a temporary inside a co_await expression (g++ 12 destroys those twice).
template <class Operation>
auto onCore(std::shared_ptr<EngineCore> core, Operation operation) {
  using Result = std::invoke_result_t<Operation&, EngineCore&>;
  const auto strand = core->strand();
  if constexpr (IsAwaitable<Result>::value) {
    return asio::co_spawn(
        strand,
        [core = std::move(core), operation = std::move(operation)]() mutable -> Result {
          co_return co_await operation(*core);
        },
        asio::use_awaitable);
  } else {
    return asio::co_spawn(
        strand,
        [core = std::move(core), operation = std::move(operation)]() mutable -> asio::awaitable<Result> {
          co_return operation(*core);
        },
        asio::use_awaitable);
  }
}

}  // namespace

Engine::Engine(asio::any_io_executor executor, Registry registry, std::shared_ptr<GlobalStore> globals,
               std::shared_ptr<TimerCenter> timers, std::shared_ptr<LastEvents> lastEvents, Clock clock)
    : core_(std::make_shared<EngineCore>(std::move(executor), std::move(registry), std::move(globals),
                                         std::move(timers), std::move(lastEvents), std::move(clock))) {}

Engine::~Engine() = default;

asio::awaitable<Registry> Engine::registry() {
  return onCore(core_, [](EngineCore& core) -> Registry { return core.registry(); });
}

asio::awaitable<void> Engine::connectTimers() {
  return onCore(core_, [](EngineCore& core) { return core.connectTimers(); });
}

asio::awaitable<void> Engine::setMacros(std::vector<Macro> macros) {
  return onCore(core_, [macros = std::move(macros)](EngineCore& core) mutable { core.setMacros(std::move(macros)); });
}

asio::awaitable<void> Engine::setRegistry(Registry registry) {
  return onCore(core_,
                [registry = std::move(registry)](EngineCore& core) mutable { core.setRegistry(std::move(registry)); });
}

asio::awaitable<void> Engine::setPaused(bool paused) {
  return onCore(core_, [paused](EngineCore& core) { core.setPaused(paused); });
}

asio::awaitable<void> Engine::setRunObserver(RunObserver observer) {
  return onCore(core_,
                [observer = std::move(observer)](EngineCore& core) mutable { core.setRunObserver(std::move(observer)); });
}

asio::awaitable<bool> Engine::isRunning(Uuid macroID) {
  return onCore(core_, [macroID](EngineCore& core) { return core.isRunning(macroID); });
}

asio::awaitable<void> Engine::stop(Uuid macroID) {
  return onCore(core_, [macroID](EngineCore& core) { core.stop(macroID); });
}

asio::awaitable<std::vector<Engine::RunTask>> Engine::handle(TriggerEvent event) {
  return onCore(core_, [event = std::move(event)](EngineCore& core) { return core.handle(event); });
}

asio::awaitable<std::optional<RunRecord>> Engine::runManually(Uuid macroID, Value::Dict inputs, RunOptions options) {
  return onCore(core_, [macroID, inputs = std::move(inputs), options = std::move(options)](EngineCore& core) mutable {
    return core.runManually(macroID, std::move(inputs), std::move(options));
  });
}

asio::awaitable<std::optional<RunRecord>> Engine::runFromLink(Uuid macroID, Value::Dict inputs) {
  return onCore(core_, [macroID, inputs = std::move(inputs)](EngineCore& core) mutable {
    return core.runRequested(macroID, std::move(inputs), false);
  });
}

asio::awaitable<std::optional<RunRecord>> Engine::runForAgent(Uuid macroID, Value::Dict inputs) {
  return onCore(core_, [macroID, inputs = std::move(inputs)](EngineCore& core) mutable {
    return core.runRequested(macroID, std::move(inputs), true);
  });
}

std::string Engine::describe(const ActionDescriptor& descriptor, const Params& params) {
  return dryRunDescription(descriptor, params);
}

std::string Engine::startedBy(const Value::Dict& triggerValues) {
  for (const char* key : {"@startedBy", "name", "type"}) {
    if (auto found = triggerValues.find(key); found != triggerValues.end()) return found->second.stringValue();
  }
  return "";
}

}  // namespace brindlet
