#pragma once
// Waiting for a moment on the wall clock, the clock that a person may set.
#include <asio/awaitable.hpp>

#include "base/time.h"

namespace brindlet {

class WallClockTimer {
 public:
  virtual ~WallClockTimer() = default;
  // Completes once the wall clock shows `moment` (right after a wake-up when it passed during
  // sleep, never before), or as soon as the clock is set, whichever comes first.
  virtual asio::awaitable<void> waitUntil(Timestamp moment) = 0;
};

}  // namespace brindlet
