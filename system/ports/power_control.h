#pragma once
// Putting the computer or its display to sleep, and keeping it awake for a while.
#include <asio/awaitable.hpp>
#include <chrono>

namespace brindlet {

class PowerControl {
 public:
  virtual ~PowerControl() = default;
  // Suspends the computer. Throws BrindletError with the system's reason.
  virtual asio::awaitable<void> suspend() = 0;
  // Turns the display off. Throws BrindletError when this desktop can't.
  virtual asio::awaitable<void> displayOff() = 0;
  // Keeps the computer and its display from sleeping for that long, in place of an earlier
  // period. Throws BrindletError when the system refuses.
  virtual asio::awaitable<void> keepAwake(std::chrono::seconds period) = 0;
  // Ends the period, when there is one. Never throws.
  virtual asio::awaitable<void> stopKeepingAwake() = 0;
};

}  // namespace brindlet
