/*
 * Checks that blocking work given to a worker pool runs on another thread, and that its caller
 * resumes on the strand it left. The probe fromStrand makes two blocking calls and returns n + 1,
 * or -1 if the thread or the strand was wrong. It is run once alone and then a hundred times over
 * several threads.
 */
#include "async/worker_pool.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/thread_pool.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "async/task.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using testing::runCoroutine;
using Strand = asio::strand<asio::any_io_executor>;

// Runs blocking work from a strand and checks that it ran off the strand and came back to it.
asio::awaitable<int> fromStrand(WorkerPool& pool, int n) {
  const auto caller = std::this_thread::get_id();
  auto threadId = [] { return std::this_thread::get_id(); };
  auto worker = co_await runBlocking(pool, std::move(threadId));
  auto executor = co_await asio::this_coro::executor;
  // target gives null for an executor of another type, so this coroutine must be spawned on
  // exactly a Strand, as both callers do.
  if (worker == caller || !executor.target<Strand>()->running_in_this_thread()) co_return -1;
  auto next = [n] { return n + 1; };
  co_return co_await runBlocking(pool, std::move(next));
}

TEST(WorkerPool, BlockingWorkRunsOffTheStrandAndResumesOnIt) {
  WorkerPool pool(2);
  asio::io_context context;
  asio::any_io_executor strand = Strand(context.get_executor());
  EXPECT_EQ(runCoroutine(context, asio::co_spawn(strand, fromStrand(pool, 41), asio::use_awaitable)), 42);
}

TEST(WorkerPool, ErrorsReachTheCaller) {
  WorkerPool pool(1);
  asio::io_context context;
  EXPECT_THROW(runCoroutine(context, runBlocking(pool, []() -> int { throw std::runtime_error("no"); })),
               std::runtime_error);
  int ran = 0;
  // The pool has a single worker, so this also shows that the earlier throw left it able to work,
  // and that work without a result is accepted.
  runCoroutine(context, runBlocking(pool, [&ran] { ++ran; }));
  EXPECT_EQ(ran, 1);
}

asio::awaitable<long> sumFromManyStrands(WorkerPool& pool, asio::thread_pool& callers) {
  std::vector<Task<int>> tasks;
  for (int n = 0; n < 100; ++n) {
    asio::any_io_executor strand = Strand(callers.get_executor());
    tasks.push_back(spawn(strand, [&pool, n](CancellationToken) { return fromStrand(pool, n); }));
  }
  long sum = 0;
  for (const auto& task : tasks) {
    const int value = co_await task.wait();
    sum += value;
  }
  co_return sum;
}

TEST(WorkerPool, ManyCallersFromSeveralThreads) {
  WorkerPool pool(3);
  asio::thread_pool callers(3);
  asio::io_context context;
  // The sum of n + 1 for n from 0 to 99 is 5050. A single -1 from fromStrand would make it
  // smaller.
  EXPECT_EQ(runCoroutine(context, sumFromManyStrands(pool, callers)), 5050);
  callers.join();
}

}  // namespace
}  // namespace brindlet
