#pragma once
// The shared core of tasks, one-shot waits and blocking work: a result that is set once and
// handed to every coroutine that awaits it, each resumed on its own executor. Not for direct
// use outside the async module.
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/use_awaitable.hpp>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/brindlet_error.h"

namespace brindlet::detail {

// A value of T (nothing for void) or the error that took its place.
template <class T>
class Outcome {
 public:
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  static Outcome value(Stored v) { return Outcome(std::move(v)); }
  static Outcome error(std::exception_ptr e) { return Outcome(std::move(e)); }
  static Outcome cancelled() { return error(std::make_exception_ptr(CancelledError())); }

  // The value, or the error rethrown.
  T get() && {
    if (auto e = std::get_if<std::exception_ptr>(&state_)) std::rethrow_exception(*e);
    if constexpr (std::is_void_v<T>) {
      return;
    } else {
      return std::move(std::get<Stored>(state_));
    }
  }

 private:
  template <class V>
  explicit Outcome(V v) : state_(std::move(v)) {}
  std::variant<Stored, std::exception_ptr> state_;
};

template <class T>
class Completion {
 public:
  bool isDone() const {
    std::lock_guard lock(mutex_);
    return outcome_.has_value();
  }

  // Sets the outcome unless one is set already and resumes every waiter; false when it came
  // too late.
  bool complete(Outcome<T> outcome) {
    std::vector<std::unique_ptr<Waiter>> waiters;
    {
      std::lock_guard lock(mutex_);
      if (outcome_) return false;
      outcome_ = std::move(outcome);
      waiters.swap(waiters_);
    }
    for (auto& waiter : waiters) waiter->resume(*outcome_);
    return true;
  }

  std::optional<Outcome<T>> outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
  }

  // Called with an asio completion handler for void(Outcome<T>): invoked on the handler's own
  // executor once the outcome is set (posted, also when it already is).
  template <class Handler>
  void addWaiter(Handler handler) {
    auto waiter = std::make_unique<WaiterFor<Handler>>(std::move(handler));
    std::unique_lock lock(mutex_);
    if (outcome_) {
      lock.unlock();
      waiter->resume(*outcome_);
      return;
    }
    waiters_.push_back(std::move(waiter));
  }

 private:
  struct Waiter {
    virtual ~Waiter() = default;
    virtual void resume(Outcome<T> outcome) = 0;
  };

  // Keeps the waiter's executor busy (so its event loop does not run out of work) until the
  // waiter is resumed there.
  template <class Handler>
  struct WaiterFor final : Waiter {
    explicit WaiterFor(Handler h)
        : work(asio::prefer(asio::get_associated_executor(h), asio::execution::outstanding_work.tracked)),
          handler(std::move(h)) {}
    void resume(Outcome<T> outcome) override {
      asio::post(work, [h = std::move(handler), o = std::move(outcome)]() mutable {
        std::move(h)(std::move(o));
      });
    }
    decltype(asio::prefer(asio::get_associated_executor(std::declval<Handler&>()),
                          asio::execution::outstanding_work.tracked)) work;
    Handler handler;
  };

  mutable std::mutex mutex_;
  std::optional<Outcome<T>> outcome_;
  std::vector<std::unique_ptr<Waiter>> waiters_;
};

// Waits for the outcome and gives its value or rethrows its error, resuming on the awaiting
// coroutine's executor.
template <class T>
asio::awaitable<T> awaitCompletion(std::shared_ptr<Completion<T>> completion) {
  if (auto ready = completion->outcome()) co_return std::move(*ready).get();
  // A named initiation, not a temporary inside the co_await expression: g++ 12 destroys such
  // temporaries twice.
  auto addWaiter = [completion](auto handler) { completion->addWaiter(std::move(handler)); };
  Outcome<T> outcome =
      co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(Outcome<T>)>(
          addWaiter, asio::use_awaitable);
  co_return std::move(outcome).get();
}

// The side that sets the outcome. Move-only; destroyed before it has set one, it sets the
// fallback given at creation, so no waiter waits forever.
template <class T>
class Completer {
 public:
  Completer(std::shared_ptr<Completion<T>> completion, Outcome<T> fallback)
      : completion_(std::move(completion)), fallback_(std::move(fallback)) {}
  Completer(Completer&&) noexcept = default;
  Completer& operator=(Completer&& other) noexcept {
    if (this != &other) {
      settle();
      completion_ = std::move(other.completion_);
      fallback_ = std::move(other.fallback_);
    }
    return *this;
  }
  ~Completer() { settle(); }

  void complete(Outcome<T> outcome) {
    if (completion_) std::exchange(completion_, nullptr)->complete(std::move(outcome));
  }

 private:
  void settle() {
    if (completion_) std::exchange(completion_, nullptr)->complete(std::move(fallback_));
  }
  std::shared_ptr<Completion<T>> completion_;
  Outcome<T> fallback_;
};

}  // namespace brindlet::detail
