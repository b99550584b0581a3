/*
 * Checks a loop that shares its indices among threads: each index is called once, small counts
 * stay on one thread, and a failure reaches the caller only after the calls under way have ended.
 */
#include "async/parallel_each.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace brindlet {
namespace {

TEST(ParallelEach, CallsEveryIndexOnceOnSeveralThreadsWhenThereIsEnough) {
  // Covers nothing to do, a single call, a count too small to share, and one large enough for
  // several threads.
  for (const std::size_t count : {0u, 1u, 7u, 1000u}) {
    std::vector<std::atomic<int>> calls(count);
    std::mutex lock;
    std::set<std::thread::id> threads;
    parallelEach(count, 8, [&](std::size_t index) {
      ++calls[index];
      // The set needs the lock; the counters are atomic and don't. The sleep comes while it is
      // still held.
      const std::lock_guard guard(lock);
      threads.insert(std::this_thread::get_id());
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    });
    for (std::size_t index = 0; index < count; ++index) EXPECT_EQ(calls[index], 1) << count << " at " << index;
    if (count < 16) {
      // At most one rather than exactly one, because a count of 0 makes no calls.
      EXPECT_LE(threads.size(), 1u) << count;  // too little to share
    } else if (std::thread::hardware_concurrency() > 1) {
      EXPECT_GT(threads.size(), 1u) << count;
    }
  }
}

TEST(ParallelEach, AFailureIsThrownOnceEveryCallHasEnded) {
  std::atomic<int> running = 0;
  std::atomic<int> started = 0;
  try {
    parallelEach(1000, 1, [&](std::size_t index) {
      ++running;
      ++started;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      // Lowered before the throw, so the failing call doesn't count as still running.
      --running;
      if (index == 3) throw std::runtime_error("three");
    });
    ADD_FAILURE() << "nothing was thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "three");
    EXPECT_EQ(running, 0);
    EXPECT_LT(started, 1000);  // the indices not yet started were left out
  }
}

}  // namespace
}  // namespace brindlet
