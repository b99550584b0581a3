#pragma once
// The wall-clock wait on Linux: a CLOCK_REALTIME timerfd aimed at an absolute time, which the
// kernel fires at once when the moment passed during suspend, and ends early when the clock is
// set (TFD_TIMER_CANCEL_ON_SET).
#include <asio/any_io_executor.hpp>

#include "ports/wall_clock_timer.h"

namespace brindlet {

class RealtimeTimer final : public WallClockTimer {
 public:
  // Waits on the awaiting coroutine's executor.
  asio::awaitable<void> waitUntil(Timestamp moment) override;
};

}  // namespace brindlet
