#pragma once
// A small pool of threads for blocking work, so that it never runs on a strand:
//   auto read = [path] { return readWholeFile(path); };
//   auto bytes = co_await runBlocking(pool, std::move(read));
// The coroutine resumes on its own executor with the function's result or error. (Name a
// lambda that captures anything before the co_await: g++ 12 destroys the captures of a lambda
// written inside a co_await expression twice.)
#include <asio/awaitable.hpp>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <cstddef>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "async/completion.h"

namespace brindlet {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  // Lets the running functions finish; functions still queued never run and their callers
  // get CancelledError.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  asio::thread_pool::executor_type executor();

 private:
  asio::thread_pool pool_;
};

namespace detail {

// The error is handed over only once the catch block has let go of the exception, so the
// thread that takes it never races this one's last touch of it.
template <class R, class F>
void runAndComplete(F& fn, Completer<R>& completer) {
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<R>) {
      fn();
      completer.complete(Outcome<R>::value({}));
    } else {
      completer.complete(Outcome<R>::value(fn()));
    }
    return;
  } catch (...) {
    failure = std::current_exception();
  }
  completer.complete(Outcome<R>::error(std::move(failure)));
}

}  // namespace detail

// Runs `fn` on one of the pool's threads; the pool must outlive the wait.
template <class F>
asio::awaitable<std::invoke_result_t<F&>> runBlocking(WorkerPool& pool, F fn) {
  using R = std::invoke_result_t<F&>;
  auto completion = std::make_shared<detail::Completion<R>>();
  asio::post(pool.executor(),
             [fn = std::move(fn),
              completer = detail::Completer<R>(completion, detail::Outcome<R>::cancelled())]() mutable {
               detail::runAndComplete<R>(fn, completer);
             });
  return detail::awaitCompletion(std::move(completion));
}

}  // namespace brindlet
