/*
 * Turns one-shot readiness waits on a borrowed descriptor into a repeating callback: each
 * completion runs the callback and then arms the next wait. The completion handler holds the state
 * weakly, so a pending wait doesn't keep a destroyed watch's state alive.
 */
#include "linux/readable_watch.h"

#include <asio/posix/stream_descriptor.hpp>
#include <utility>

namespace brindlet {

struct ReadableWatch::State {
  State(asio::any_io_executor executor, int fd, std::function<void()> readable)
      : descriptor(std::move(executor), fd), readable(std::move(readable)) {}

  asio::posix::stream_descriptor descriptor;
  std::function<void()> readable;
  bool stopped = false;
};

ReadableWatch::ReadableWatch(asio::any_io_executor executor, int fd, std::function<void()> readable)
    : state_(std::make_shared<State>(std::move(executor), fd, std::move(readable))) {
  wait(state_);
}

ReadableWatch::~ReadableWatch() {
  // Seen by the check after the callback, when the callback itself destroyed the watch.
  state_->stopped = true;
  // Ends the wait (with operation_aborted) and lets go of the descriptor while it is still open.
  state_->descriptor.release();
}

void ReadableWatch::wait(const std::shared_ptr<State>& state) {
  state->descriptor.async_wait(asio::posix::stream_descriptor::wait_read,
                               [weak = std::weak_ptr(state)](std::error_code error) {
                                 // Holding the state here keeps the running callback alive even if
                                 // it destroys the watch.
                                 const auto held = weak.lock();
                                 if (error || !held || held->stopped) return;
                                 held->readable();
                                 if (!held->stopped) wait(held);
                               });
}

}  // namespace brindlet
