#pragma once
// Drives a test's io_context by hand: operations are started on it and every ready handler is
// run without blocking, so a test can look at an operation that is still waiting (for a held
// step or a step gate) and let it go on later.
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

namespace brindlet::testing {

// The outcome of an operation started on the io_context, once it has ended.
template <class T>
class Started {
 public:
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  struct Outcome {
    std::optional<Stored> value;
    std::exception_ptr error;
    bool ended = false;
  };

  explicit Started(std::shared_ptr<Outcome> outcome) : outcome_(std::move(outcome)) {}

  bool isReady() const { return outcome_->ended; }
  // The result, or the operation's error; throws std::logic_error while it is still waiting.
  T get() const {
    if (!outcome_->ended) throw std::logic_error("the operation is still waiting");
    if (outcome_->error) std::rethrow_exception(outcome_->error);
    if constexpr (!std::is_void_v<T>) return *outcome_->value;
  }

 private:
  std::shared_ptr<Outcome> outcome_;
};

class IoDriver {
 public:
  // Runs every handler that is ready, and those they make ready, without blocking.
  void drain() {
    io.restart();
    while (io.poll() > 0) {
    }
  }

  template <class T>
  Started<T> start(asio::awaitable<T> operation) {
    auto outcome = std::make_shared<typename Started<T>::Outcome>();
    if constexpr (std::is_void_v<T>) {
      asio::co_spawn(io, std::move(operation), [outcome](std::exception_ptr error) {
        outcome->error = error;
        outcome->ended = true;
      });
    } else {
      asio::co_spawn(io, std::move(operation), [outcome](std::exception_ptr error, T value) {
        outcome->error = error;
        if (!error) outcome->value.emplace(std::move(value));
        outcome->ended = true;
      });
    }
    drain();
    return Started<T>(outcome);
  }

  // Runs the operation to its end; throws std::logic_error when it is still waiting once
  // nothing is ready.
  template <class T>
  T run(asio::awaitable<T> operation) {
    return start(std::move(operation)).get();
  }

  asio::io_context io;
};

}  // namespace brindlet::testing
