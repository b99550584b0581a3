#pragma once
// A wall clock that moves only when told, for the services that take a clock of `now` and
// `sleep` functions: sleepers wake when the clock passes their deadline, or when their token
// is cancelled (then with CancelledError).
#include <asio/awaitable.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <memory>
#include <vector>

#include "async/cancellation.h"
#include "base/time.h"

namespace brindlet::testing {

class ManualClock {
 public:
  explicit ManualClock(Timestamp start) : now_(start) {}

  // The clock as a service takes it: any type with `now` and `sleep` members.
  template <class Clock>
  Clock as() {
    return {[this] { return now_; },
            [this](std::chrono::nanoseconds duration, CancellationToken token) {
              return sleep(this, duration, std::move(token));
            }};
  }

  Timestamp now() const { return now_; }
  void advance(Timestamp::duration by) {
    now_ += by;
    std::erase_if(sleepers_, [&](const Sleeper& sleeper) {
      if (sleeper.deadline > now_) return false;
      sleeper.alarm->cancel();
      return true;
    });
  }
  const std::vector<std::chrono::nanoseconds>& naps() const { return naps_; }

 private:
  struct Sleeper {
    Timestamp deadline;
    std::shared_ptr<asio::steady_timer> alarm;
  };

  static asio::awaitable<void> sleep(ManualClock* self, std::chrono::nanoseconds duration,
                                     CancellationToken token) {
    token.checkCancelled();
    self->naps_.push_back(duration);
    auto executor = co_await asio::this_coro::executor;
    auto alarm = std::make_shared<asio::steady_timer>(executor, asio::steady_timer::time_point::max());
    self->sleepers_.push_back({self->now_ + duration, alarm});
    auto wake = token.onCancel([executor, alarm] { asio::post(executor, [alarm] { alarm->cancel(); }); });
    co_await alarm->async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    token.checkCancelled();
  }

  Timestamp now_;
  std::vector<Sleeper> sleepers_;
  std::vector<std::chrono::nanoseconds> naps_;
};

}  // namespace brindlet::testing
