#pragma once
// How the bus backends hand a message to an observer: on the observer's executor, and only
// while its subscription lives. Internal to the bus backends.
#include <asio/any_io_executor.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace brindlet::detail {

template <class... Args>
class BusDelivery {
 public:
  BusDelivery(asio::any_io_executor executor, std::function<void(Args...)> handler)
      : state_(std::make_shared<State>(std::move(executor), std::move(handler))) {}

  // Queues handler(args...) on the observer's executor; it is skipped when stop() has run by
  // then.
  void operator()(Args... args) const {
    asio::post(state_->executor, [state = state_, ... args = std::move(args)]() mutable {
      if (state->live.load()) state->handler(std::move(args)...);
    });
  }

  void stop() const { state_->live.store(false); }

 private:
  struct State {
    State(asio::any_io_executor e, std::function<void(Args...)> h)
        : executor(std::move(e)), handler(std::move(h)) {}
    asio::any_io_executor executor;
    std::function<void(Args...)> handler;
    std::atomic<bool> live{true};
  };
  std::shared_ptr<State> state_;
};

}  // namespace brindlet::detail
