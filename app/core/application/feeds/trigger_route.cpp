/*
 * Passes trigger events to the engine, each as a detached task on the executor given to connect.
 * The lock is held only while the members are set or copied, so events may be raised on other
 * threads while connect runs.
 */
#include "core/application/feeds/trigger_route.h"

#include "core/detached_task.h"

namespace brindlet {

namespace {

// The coroutine's parameters own the engine and the event, so both last until the handling ends,
// even if connect sets another engine meanwhile.
asio::awaitable<void> handOver(std::shared_ptr<Engine> engine, TriggerEvent event) {
  co_await engine->handle(std::move(event));
}

}  // namespace

void TriggerRoute::connect(std::shared_ptr<Engine> engine, asio::any_io_executor executor,
                           std::function<Timestamp()> now) {
  const std::lock_guard guard(lock_);
  engine_ = std::move(engine);
  executor_ = std::move(executor);
  now_ = std::move(now);
}

void TriggerRoute::handle(TriggerEvent event) const {
  std::shared_ptr<Engine> engine;
  asio::any_io_executor executor;
  {
    const std::lock_guard guard(lock_);
    engine = engine_;
    executor = executor_;
  }
  if (!engine || !executor) return;
  startDetached(executor, "hand an event to the engine", handOver(std::move(engine), std::move(event)));
}

void TriggerRoute::hotkeyPressed(const Uuid& triggerID, const Hotkey& hotkey) const {
  std::function<Timestamp()> now;
  {
    const std::lock_guard guard(lock_);
    now = now_;
  }
  // The lock is released by now: handle takes the same non-recursive mutex, so calling it under
  // the guard would deadlock.
  if (!now) return;
  handle(TriggerEvent("hotkey", {{"triggerID", Value(triggerID.string())}, {"key", Value(hotkey.shown())}}, now()));
}

}  // namespace brindlet
