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
#include <thread>

#include "base/brindlet_error.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::runCoroutine;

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

}  // namespace
}  // namespace brindlet
