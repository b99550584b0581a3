/*
 * Suspends a coroutine until a wall-clock moment, with a new timerfd for each call. Setting the
 * clock can end the wait early, so a caller that needs the moment itself has to check the time
 * again.
 */
#include "linux/realtime_timer.h"

#include <sys/timerfd.h>

#include <asio/experimental/as_tuple.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "base/unique_fd.h"

namespace brindlet {

asio::awaitable<void> RealtimeTimer::waitUntil(Timestamp moment) {
  UniqueFd fd(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC));
  if (!fd.isOpen()) throw std::system_error(errno, std::generic_category(), "timerfd_create");
  const auto since = moment.time_since_epoch();
  // Splits the time into the two fields the kernel takes: 1.25 s gives 1 s and 250,000,000 ns.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  itimerspec expiry{};
  expiry.it_value.tv_sec = static_cast<time_t>(seconds.count());
  expiry.it_value.tv_nsec =
      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
  // An all-zero expiry would disarm the timer and the wait would never end; one nanosecond keeps
  // it armed.
  if (expiry.it_value.tv_sec <= 0 && expiry.it_value.tv_nsec == 0) expiry.it_value.tv_nsec = 1;
  if (timerfd_settime(fd.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) !=
      0) {
    throw std::system_error(errno, std::generic_category(), "timerfd_settime");
  }
  const auto executor = co_await asio::this_coro::executor;
  // Ownership passes to the stream descriptor, which closes the timerfd when the coroutine ends.
  asio::posix::stream_descriptor timer(executor, fd.release());
  // Readable once it fired; a read would fail with ECANCELED after the clock was set, which
  // ends the wait just the same.
  co_await timer.async_wait(asio::posix::stream_descriptor::wait_read,
                            asio::experimental::as_tuple(asio::use_awaitable));
}

}  // namespace brindlet
