#include "async/sleep.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <cerrno>
#include <system_error>

#include "base/unique_fd.h"

namespace brindlet {

namespace {

int boottimeTimer(std::chrono::nanoseconds duration) {
  UniqueFd fd(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC));
  if (!fd.isOpen()) throw std::system_error(errno, std::generic_category(), "timerfd_create");
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  itimerspec expiry{};
  expiry.it_value.tv_sec = static_cast<time_t>(seconds.count());
  expiry.it_value.tv_nsec = static_cast<long>((duration - seconds).count());
  if (timerfd_settime(fd.get(), 0, &expiry, nullptr) != 0) {
    throw std::system_error(errno, std::generic_category(), "timerfd_settime");
  }
  return fd.release();
}

}  // namespace

asio::awaitable<void> sleepFor(std::chrono::nanoseconds duration, CancellationToken token) {
  token.checkCancelled();
  if (duration <= std::chrono::nanoseconds::zero()) co_return;
  auto executor = co_await asio::this_coro::executor;
  asio::posix::stream_descriptor timer(executor, boottimeTimer(duration));

  // The signal is emitted on the executor that owns the wait; the shared pointer keeps it
  // alive for an emission that is still queued when the wait has ended.
  auto signal = std::make_shared<asio::cancellation_signal>();
  auto registration = token.onCancel([executor, signal] {
    asio::post(executor, [signal] { signal->emit(asio::cancellation_type::terminal); });
  });
  auto [error] = co_await timer.async_wait(
      asio::posix::stream_descriptor::wait_read,
      asio::bind_cancellation_slot(signal->slot(),
                                   asio::experimental::as_tuple(asio::use_awaitable)));
  // The wait has ended, and with it the timer the slot's handler names: an emission still queued
  // behind this resumption must find the slot empty.
  signal->slot().clear();
  token.checkCancelled();
  if (error) throw std::system_error(error);
}

}  // namespace brindlet
