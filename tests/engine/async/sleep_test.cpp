#include "async/sleep.h"

#include <gtest/gtest.h>
#include <time.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

#include "base/brindlet_error.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::runCoroutine;

// Holds what it is given until the test runs it, so that a wait's end and a cancel can be queued
// one behind the other, as on the application's main thread.
class HeldWorkExecutor {
 public:
  HeldWorkExecutor(asio::io_context& context, std::deque<std::function<void()>>& held)
      : context_(&context), held_(&held) {}
  asio::execution_context& query(asio::execution::context_t) const noexcept { return *context_; }
  static constexpr asio::execution::blocking_t query(asio::execution::blocking_t) noexcept {
    return asio::execution::blocking.never;
  }
  HeldWorkExecutor require(asio::execution::blocking_t::never_t) const noexcept { return *this; }
  template <class Function>
  void execute(Function function) const {
    auto work = std::make_shared<Function>(std::move(function));
    held_->push_back([work] { (*work)(); });
  }
  friend bool operator==(const HeldWorkExecutor& a, const HeldWorkExecutor& b) noexcept {
    return a.context_ == b.context_ && a.held_ == b.held_;
  }
  friend bool operator!=(const HeldWorkExecutor& a, const HeldWorkExecutor& b) noexcept { return !(a == b); }

 private:
  asio::io_context* context_;
  std::deque<std::function<void()>>* held_;
};

void runHeld(std::deque<std::function<void()>>& held) {
  while (!held.empty()) {
    auto next = std::move(held.front());
    held.pop_front();
    next();
  }
}

std::chrono::nanoseconds sinceBoot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST(SleepFor, WaitsAtLeastTheDurationOnTheBootClock) {
  asio::io_context context;
  const auto start = sinceBoot();
  runCoroutine(context, sleepFor(20ms, {}));
  EXPECT_GE(sinceBoot() - start, 20ms);
  runCoroutine(context, sleepFor(0s, {}));
  runCoroutine(context, sleepFor(-1s, {}));
}

TEST(SleepFor, CancellingTheTokenEndsTheWait) {
  asio::io_context context;
  CancellationSource source;
  asio::steady_timer soon(context, 1ms);
  soon.async_wait([source](std::error_code) { source.cancel(); });
  EXPECT_THROW(runCoroutine(context, sleepFor(1h, source.token())), CancelledError);

  EXPECT_THROW(runCoroutine(context, sleepFor(0s, source.token())), CancelledError);
}

TEST(SleepFor, CancelledFromAnotherThreadWhileSleepingOnAStrand) {
  asio::thread_pool pool(2);
  asio::io_context context;
  for (int round = 0; round < 20; ++round) {
    CancellationSource source;
    auto sleeping = asio::co_spawn(asio::make_strand(pool), sleepFor(1h, source.token()), asio::use_awaitable);
    std::thread cancelling([source] {
      std::this_thread::sleep_for(100us);
      source.cancel();
    });
    EXPECT_THROW(runCoroutine(context, std::move(sleeping)), CancelledError);
    cancelling.join();
  }
  pool.join();
}

// The timer has fired and its resumption is queued when the token is cancelled: the cancel is
// queued behind it and runs once the wait and its timer are gone. (AddressSanitizer reports the
// read of the freed timer this once made.)
TEST(SleepFor, ACancelQueuedBehindTheWaitsEndTouchesNothingOfTheWait) {
  asio::io_context context;
  std::deque<std::function<void()>> held;
  CancellationSource source;
  bool ended = false;
  asio::co_spawn(HeldWorkExecutor(context, held), sleepFor(1ms, source.token()),
                 [&](std::exception_ptr) { ended = true; });
  runHeld(held);
  while (held.empty()) context.run_one();
  source.cancel();
  runHeld(held);
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace brindlet
