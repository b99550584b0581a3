#pragma once
// When to try again something that keeps failing (a service that isn't there): at once the first
// time, then after a pause that doubles with each failure, from `first` up to `longest`; a success
// starts it over.
#include <algorithm>
#include <chrono>
#include <optional>

namespace brindlet {

class RetryBackoff {
 public:
  using Clock = std::chrono::steady_clock;

  RetryBackoff(Clock::duration first, Clock::duration longest) : first_(first), longest_(longest) {}

  // Whether a try is due now.
  bool due(Clock::time_point now) const { return !retryAt_ || now >= *retryAt_; }
  void failed(Clock::time_point now) {
    pause_ = retryAt_ ? std::min(pause_ * 2, longest_) : first_;
    retryAt_ = now + pause_;
  }
  void succeeded() { retryAt_.reset(); }

 private:
  Clock::duration first_;
  Clock::duration longest_;
  Clock::duration pause_{};
  std::optional<Clock::time_point> retryAt_;
};

}  // namespace brindlet
