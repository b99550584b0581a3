#pragma once
// A callback that one thread may replace while others call it: the call copies it out under
// the lock and runs it outside, so the callback may itself replace it. Empty: a call does
// nothing.
#include <functional>
#include <mutex>
#include <utility>

namespace brindlet {

class SharedCallback {
 public:
  void replace(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
  }

  void operator()() const {
    std::function<void()> callback;
    {
      std::lock_guard lock(mutex_);
      callback = callback_;
    }
    if (callback) callback();
  }

 private:
  mutable std::mutex mutex_;
  std::function<void()> callback_;
};

}  // namespace brindlet
