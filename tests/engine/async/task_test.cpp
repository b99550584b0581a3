/*
 * Exercises tasks started with spawn: their result or error, their cancellation, waiting against a
 * token, and executors that run elsewhere. Most tests spawn a body on an io_context and drive it
 * by hand with poll, run or runCoroutine, so the test decides when the body moves. A one-shot
 * value holds a body until the test releases it, and a long sleep holds one until it is cancelled.
 * What detached awaiters get goes into a shared vector, read once their context has run.
 */
#include "async/task.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "async/one_shot.h"
#include "async/sleep.h"
#include "base/brindlet_error.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::runCoroutine;

// What one awaiter of a task saw: its value or the text of its error.
asio::awaitable<void> collect(Task<int> task, std::shared_ptr<std::vector<std::string>> seen) {
  // This coroutine is spawned detached, which drops an error that leaves it. Catching it here
  // turns both outcomes into text the test can compare.
  try {
    const int value = co_await task.wait();
    seen->push_back(std::to_string(value));
  } catch (const std::exception& e) {
    seen->push_back(e.what());
  }
}

// The hour outlasts the tests, so the way out is the CancelledError that sleepFor throws, and the
// 0 is not reached.
asio::awaitable<int> sleepUntilCancelled(CancellationToken token) {
  co_await sleepFor(1h, token);
  co_return 0;
}

TEST(Task, EveryAwaiterGetsTheResultAlsoAfterTheEnd) {
  asio::io_context context;
  auto shot = makeOneShot(0);
  // Awaiting the one-shot value consumes it, hence the move in and the mutable lambda. The capture
  // lives in the closure, not in the coroutine's frame, so the closure has to outlive the body.
  auto task = spawn(context.get_executor(), [value = std::move(shot.value)](CancellationToken) mutable
                                                -> asio::awaitable<int> {
    const int given = co_await std::move(value);
    co_return 2 * given;
  });
  auto seen = std::make_shared<std::vector<std::string>>();
  asio::co_spawn(context, collect(task, seen), asio::detached);
  asio::co_spawn(context, collect(task, seen), asio::detached);
  // poll runs what is ready and returns instead of blocking: both awaiters are now suspended on a
  // task that has no value yet.
  context.poll();
  EXPECT_FALSE(task.isDone());
  EXPECT_TRUE(seen->empty());

  shot.completer.complete(21);
  context.run();
  EXPECT_TRUE(task.isDone());
  EXPECT_EQ(*seen, (std::vector<std::string>{"42", "42"}));
  // A wait begun after the end still gets 2 * 21 = 42, so handing the result to the first two
  // awaiters didn't use it up.
  EXPECT_EQ(runCoroutine(context, task.wait()), 42);
}

TEST(Task, ErrorIsRethrownToEveryAwaiter) {
  asio::io_context context;
  auto task = spawn(context.get_executor(), [](CancellationToken) -> asio::awaitable<int> {
    throw BrindletError::message("It broke");
    // Not reached, but a lambda without a co_ keyword would be a plain function that throws when
    // called, not a coroutine that ends with an error.
    co_return 0;
  });
  auto seen = std::make_shared<std::vector<std::string>>();
  asio::co_spawn(context, collect(task, seen), asio::detached);
  context.run();
  EXPECT_EQ(*seen, (std::vector<std::string>{"It broke"}));
  EXPECT_THROW(runCoroutine(context, task.wait()), BrindletError);
}

TEST(Task, VoidTaskEnds) {
  asio::io_context context;
  int runs = 0;
  auto task = spawn(context.get_executor(), [&runs](CancellationToken) -> asio::awaitable<void> {
    ++runs;
    co_return;
  });
  runCoroutine(context, task.wait());
  EXPECT_EQ(runs, 1);
}

TEST(Task, CancelReachesTheBodyThroughItsToken) {
  asio::io_context context;
  auto task = spawn(context.get_executor(), sleepUntilCancelled);
  // Lets the body start and reach its sleep, so the cancel meets a wait in progress.
  context.poll();
  task.cancel();
  EXPECT_THROW(runCoroutine(context, task.wait()), CancelledError);
}

TEST(Task, LinkedTaskIsCancelledWithItsParentIndependentOneIsNot) {
  asio::io_context context;
  CancellationSource caller;
  // The third argument ties this task to the caller's token. The next one leaves it out, so
  // cancelling the caller doesn't cut short its 5 ms.
  auto linked = spawn(context.get_executor(), sleepUntilCancelled, caller.token());
  auto independent = spawn(context.get_executor(), [](CancellationToken token) -> asio::awaitable<int> {
    co_await sleepFor(5ms, token);
    co_return 7;
  });
  context.poll();
  caller.cancel();
  EXPECT_THROW(runCoroutine(context, linked.wait()), CancelledError);
  EXPECT_EQ(runCoroutine(context, independent.wait()), 7);
}

// The awaiter's own cancellation cancels the task, and the awaiter still gets what the task
// gives once it has ended.
TEST(Task, CancellingTheAwaiterCancelsTheTaskAndStillWaitsForIt) {
  asio::io_context context;
  auto task = spawn(context.get_executor(), [](CancellationToken token) -> asio::awaitable<int> {
    bool cancelled = false;
    try {
      co_await sleepFor(1h, token);
    } catch (const CancelledError&) {
      cancelled = true;
    }
    // The task's own token is cancelled by now and would end this sleep at once. A separate one
    // keeps the task going for a while after its cancellation.
    CancellationToken uncancelled;
    co_await sleepFor(1ms, std::move(uncancelled));
    co_return cancelled ? -1 : 1;
  });
  CancellationSource awaiter;
  asio::steady_timer soon(context, 1ms);
  soon.async_wait([awaiter](std::error_code) { awaiter.cancel(); });
  // The -1 shows two things: the body saw the cancel, and the awaiter stayed through the extra
  // millisecond instead of leaving with its own CancelledError.
  EXPECT_EQ(runCoroutine(context, task.wait(awaiter.token())), -1);
}

// Runs the context until endsBefore has answered: the task it waits for keeps the context busy
// until it ends.
bool answerOf(asio::io_context& context, asio::awaitable<bool> endsBefore) {
  std::optional<bool> answer;
  asio::co_spawn(context, std::move(endsBefore), [&answer](std::exception_ptr, bool value) { answer = value; });
  // An earlier run may have left the context stopped. run_one would then return at once without
  // running anything, and the loop below would never end.
  context.restart();
  while (!answer) context.run_one();
  return *answer;
}

// endsBefore: true once the task has ended (also when it already had); false as soon as the
// token is cancelled, from another thread too, with the task left going to its own end.
TEST(Task, EndsBeforeTellsWhetherTheTaskOrTheTokenCameFirst) {
  asio::io_context context;
  auto release = makeOneShot(0);
  auto task = spawn(context.get_executor(), [value = std::move(release.value)](CancellationToken) mutable
                                                -> asio::awaitable<int> {
    const int given = co_await std::move(value);
    co_return given;
  });
  CancellationSource caller;
  std::thread cancelling([caller] {
    std::this_thread::sleep_for(5ms);
    caller.cancel();
  });
  // The one-shot is still open, so only the cancel from the other thread can bring an answer.
  EXPECT_FALSE(answerOf(context, task.endsBefore(caller.token())));
  cancelling.join();
  EXPECT_FALSE(task.isDone());
  EXPECT_FALSE(answerOf(context, task.endsBefore(caller.token())));

  CancellationSource patient;
  std::thread ending([&release] {
    std::this_thread::sleep_for(5ms);
    release.completer.complete(3);
  });
  // Nobody cancels this token, so true can only come from the task's end.
  EXPECT_TRUE(answerOf(context, task.endsBefore(patient.token())));
  ending.join();
  EXPECT_EQ(runCoroutine(context, task.wait()), 3);
  // Both hold here, an ended task and a cancelled token: the ended task wins.
  EXPECT_TRUE(answerOf(context, task.endsBefore(caller.token())));
}

TEST(Task, AwaiterGetsCancelledErrorWhenTheTasksExecutorShutsDown) {
  auto home = std::make_unique<asio::io_context>();
  asio::io_context other;
  auto task = spawn(home->get_executor(), [](CancellationToken) -> asio::awaitable<int> {
    const auto executor = co_await asio::this_coro::executor;
    asio::steady_timer never(executor, 1h);
    // Waits on the timer directly and ignores the token, so nothing but the loss of its executor
    // ends this body.
    co_await never.async_wait(asio::use_awaitable);
    co_return 1;
  });
  home->poll();
  auto seen = std::make_shared<std::vector<std::string>>();
  asio::co_spawn(other, collect(task, seen), asio::detached);
  other.poll();
  // The awaiter on the other context is already suspended on the task. Destroying this context
  // destroys the body's pending wait, so the task can't give a value any more.
  home.reset();
  other.run();
  EXPECT_EQ(*seen, (std::vector<std::string>{CancelledError().what()}));
}

asio::awaitable<int> square(int n, CancellationToken) {
  const auto executor = co_await asio::this_coro::executor;
  // Goes through the executor's queue once, so that the body suspends and resumes on the pool
  // instead of finishing in its first step.
  co_await asio::post(executor, asio::use_awaitable);
  co_return n * n;
}

asio::awaitable<int> sumOf(std::vector<Task<int>> tasks) {
  int sum = 0;
  // Waiting in list order is enough whatever order the tasks end in, since an ended task still
  // gives its value.
  for (const auto& task : tasks) {
    const int value = co_await task.wait();
    sum += value;
  }
  co_return sum;
}

TEST(Task, TasksOnAThreadPoolAreAwaitedFromAnotherContext) {
  asio::thread_pool pool(4);
  asio::io_context context;
  std::vector<Task<int>> tasks;
  int expected = 0;
  for (int n = 0; n < 200; ++n) {
    // The lambda is no coroutine itself: square's frame holds its own copies of n and the token.
    tasks.push_back(spawn(asio::make_strand(pool), [n](CancellationToken token) { return square(n, token); }));
    expected += n * n;
  }
  EXPECT_EQ(runCoroutine(context, sumOf(tasks)), expected);
  pool.join();
}

}  // namespace
}  // namespace brindlet
