/*
 * Threads draw indices from one shared atomic counter rather than fixed shares, so a slow index
 * holds up only the thread that has it.
 */
#include "async/parallel_each.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace brindlet {

namespace {

constexpr std::size_t mostThreads = 8;

std::size_t threadsFor(std::size_t count, std::size_t perThread) {
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  // 200 indices at 64 per thread want 3 threads: the caller and two helpers, if there are cores
  // enough.
  const std::size_t wanted = perThread == 0 ? count : count / perThread;
  return std::clamp<std::size_t>(wanted, 1, std::min(cores, mostThreads));
}

}  // namespace

void parallelEach(std::size_t count, std::size_t perThread, const std::function<void(std::size_t)>& each) {
  std::atomic<std::size_t> next = 0;
  std::atomic<bool> failed = false;
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto work = [&] {
    for (std::size_t index = next++; index < count && !failed; index = next++) {
      try {
        each(index);
      } catch (...) {
        const std::lock_guard guard(failureLock);
        if (!failure) failure = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::jthread> helpers;
  for (std::size_t extra = 1; extra < threadsFor(count, perThread); ++extra) helpers.emplace_back(work);
  work();
  // Must come before `failure` is read without its lock, and before the locals `work` captures by
  // reference go.
  helpers.clear();  // joins them
  if (failure) std::rethrow_exception(failure);
}

}  // namespace brindlet
