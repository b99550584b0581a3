/*
 * Checks a value that is handed over once from a completer to a waiting coroutine. The first
 * completion wins, whether it comes before or after the wait begins, and a completer destroyed
 * unused delivers the fallback given to makeOneShot. Completing from another thread must still
 * resume the waiter on its own strand.
 */
#include "async/one_shot.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/thread_pool.hpp>
#include <optional>
#include <thread>

#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using testing::runCoroutine;

TEST(OneShot, WaiterGetsTheValueCompletedLaterOrEarlier) {
  asio::io_context context;
  auto later = makeOneShot(false);
  // Posted work runs only once the context does, so the value comes after the call to complete is
  // queued, not before.
  asio::post(context, [&] { later.completer.complete(true); });
  EXPECT_TRUE(runCoroutine(context, std::move(later.value)));

  auto earlier = makeOneShot(0);
  earlier.completer.complete(5);
  // The second value is ignored, so the waiter gets 5.
  earlier.completer.complete(6);
  EXPECT_EQ(runCoroutine(context, std::move(earlier.value)), 5);
}

TEST(OneShot, DroppedCompleterResumesTheWaiterWithTheFallback) {
  asio::io_context context;
  auto shot = makeOneShot(false);
  // Held in an optional so that the completer can be destroyed at a chosen moment, without having
  // completed.
  std::optional<OneShotCompleter<bool>> stored(std::move(shot.completer));
  asio::post(context, [&] { stored.reset(); });
  EXPECT_FALSE(runCoroutine(context, std::move(shot.value)));
}

asio::awaitable<bool> awaitOnStrand(asio::awaitable<int> value) {
  const int got = co_await std::move(value);
  auto executor = co_await asio::this_coro::executor;
  // Checked after the wait, because what matters is where the coroutine goes on, not where it
  // began.
  co_return got == 9 && executor.target<asio::strand<asio::io_context::executor_type>>()->running_in_this_thread();
}

TEST(OneShot, CompletedFromAnotherThreadResumesOnTheWaitersStrand) {
  asio::io_context context;
  auto shot = makeOneShot(0);
  std::thread completing([&] { shot.completer.complete(9); });
  auto strand = asio::make_strand(context);
  bool result = false;
  asio::co_spawn(strand, awaitOnStrand(std::move(shot.value)), [&](std::exception_ptr, bool ok) { result = ok; });
  // Runs until the coroutine has ended; the result is set on this thread, so it can be read
  // without a lock.
  context.run();
  completing.join();
  EXPECT_TRUE(result);
}

}  // namespace
}  // namespace brindlet
