/*
 * Each start makes a fresh Loop, shared by the Ticker and one coroutine that waits out the period,
 * awaits the tick and only then arms the timer again. Ticks of one loop therefore never overlap,
 * and a slow tick pushes the later ones back.
 */
#include "monitors/ticker.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <utility>

namespace brindlet {

struct Ticker::Loop {
  explicit Loop(const asio::any_io_executor& executor) : timer(executor) {}
  asio::steady_timer timer;
  bool running = true;
};

namespace {

template <class Loop>
asio::awaitable<void> tickEvery(std::chrono::milliseconds period, Ticker::Tick tick,
                                std::shared_ptr<Loop> loop) {
  while (loop->running) {
    loop->timer.expires_after(period);
    // Cancelling ends this wait early with an error code in the tuple instead of an exception, so
    // the flag alone decides whether to tick.
    co_await loop->timer.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    if (!loop->running) break;
    co_await tick();
  }
}

}  // namespace

void Ticker::start(std::chrono::milliseconds period, Tick tick) {
  stop();
  loop_ = std::make_shared<Loop>(executor_);
  asio::co_spawn(executor_, tickEvery(period, std::move(tick), loop_), asio::detached);
}

void Ticker::stop() {
  if (!loop_) return;
  const std::shared_ptr<Loop> loop = std::exchange(loop_, nullptr);
  loop->running = false;
  loop->timer.cancel();
}

}  // namespace brindlet
