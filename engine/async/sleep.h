#pragma once
// Sleeping on a clock that keeps counting while the computer is suspended, so that a wait of
// an hour ends right after a wake-up when the hour has passed meanwhile.
#include <asio/awaitable.hpp>
#include <chrono>

#include "async/cancellation.h"

namespace brindlet {

// Waits `duration` (nothing for zero or less) on the awaiting coroutine's executor, which must
// be a strand or a single-threaded event loop. Throws CancelledError when `token` is cancelled
// before or while waiting.
asio::awaitable<void> sleepFor(std::chrono::nanoseconds duration, CancellationToken token);

}  // namespace brindlet
