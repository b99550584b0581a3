#pragma once
// Task: the handle of a coroutine started with spawn(). Copies share one task; any number of
// coroutines, on any executors, can await its result.
#include <asio/awaitable.hpp>
#include <asio/bind_executor.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/this_coro.hpp>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "async/cancellation.h"
#include "async/completion.h"

namespace brindlet {

template <class T>
class Task {
 public:
  // Made by spawn().
  Task(std::shared_ptr<detail::Completion<T>> completion, CancellationSource source)
      : completion_(std::move(completion)), source_(std::move(source)) {}

  // Waits until the coroutine has ended and gives its result or rethrows its error. A task
  // whose coroutine was destroyed before it ended (its executor shut down) gives
  // CancelledError.
  asio::awaitable<T> wait() const { return detail::awaitCompletion(completion_); }
  // The same, and when `waiter` is cancelled meanwhile this task is cancelled too; the wait
  // still lasts until the task has ended and gives what it gives.
  asio::awaitable<T> wait(CancellationToken waiter) const {
    return waitCancellingWith(completion_, source_, std::move(waiter));
  }
  // Waits until the coroutine has ended or, sooner, `token` is cancelled: true when it ended
  // first. The task is left alone either way, and its result is wait()'s. The awaiter's executor
  // counts as having work until the task has ended, even when the token came first.
  asio::awaitable<bool> endsBefore(CancellationToken token) const { return endsFirst(completion_, std::move(token)); }
  // Cancels the token the coroutine was given.
  void cancel() const { source_.cancel(); }
  bool isDone() const { return completion_->isDone(); }

 private:
  static asio::awaitable<T> waitCancellingWith(std::shared_ptr<detail::Completion<T>> completion,
                                               CancellationSource task, CancellationToken waiter) {
    auto passOn = waiter.onCancel([task] { task.cancel(); });
    co_return co_await detail::awaitCompletion(std::move(completion));
  }

  static asio::awaitable<bool> endsFirst(std::shared_ptr<detail::Completion<T>> completion, CancellationToken token) {
    if (completion->isDone()) co_return true;
    if (token.isCancelled()) co_return false;
    // Whichever comes first settles it; both may come from any thread.
    auto settled = std::make_shared<detail::Completion<bool>>();
    const auto executor = co_await asio::this_coro::executor;
    completion->addWaiter(asio::bind_executor(executor, [settled](detail::Outcome<T>) {
      settled->complete(detail::Outcome<bool>::value(true));
    }));
    const CancellationRegistration cancelled =
        token.onCancel([settled] { settled->complete(detail::Outcome<bool>::value(false)); });
    co_return co_await detail::awaitCompletion(std::move(settled));
  }

  std::shared_ptr<detail::Completion<T>> completion_;
  CancellationSource source_;
};

namespace detail {

template <class T, class Body>
asio::awaitable<void> runTaskBody(Completer<T> completer, Body body, CancellationToken token) {
  // Handed over after the catch block, as runAndComplete does: the waiter may be elsewhere.
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await body(std::move(token));
      completer.complete(Outcome<T>::value({}));
    } else {
      T value = co_await body(std::move(token));
      completer.complete(Outcome<T>::value(std::move(value)));
    }
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  completer.complete(Outcome<T>::error(std::move(failure)));
}

}  // namespace detail

// Starts `body(token)` as a coroutine on `executor` (a strand, for a serialised service) and
// gives its handle. The body, a callable returning asio::awaitable<T>, is kept alive until
// the coroutine ends. Its token is cancelled by Task::cancel() and, when `parent` is given,
// together with `parent`; without one the task is cancelled only through its handle.
template <class Executor, class Body>
auto spawn(const Executor& executor, Body body, CancellationToken parent = {}) {
  using T = typename std::invoke_result_t<Body&, CancellationToken>::value_type;
  auto completion = std::make_shared<detail::Completion<T>>();
  CancellationSource source(parent);
  asio::co_spawn(executor,
                 detail::runTaskBody<T>(
                     detail::Completer<T>(completion, detail::Outcome<T>::cancelled()),
                     std::move(body), source.token()),
                 asio::detached);
  return Task<T>(std::move(completion), std::move(source));
}

}  // namespace brindlet
