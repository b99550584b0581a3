#pragma once
// The power adapter and the battery.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <optional>

namespace brindlet {

namespace SystemState {

// The computer's power state as the power and battery sources read it.
struct Power {
  bool onAC = true;                 // runs on the power adapter or anything but its battery
  std::optional<int> batteryLevel;  // percent; nothing when no battery reports a charge

  friend bool operator==(const Power&, const Power&) = default;
};

}  // namespace SystemState

class PowerSupply {
 public:
  virtual ~PowerSupply() = default;
  // On the adapter unless the system says it runs on battery; the level when a battery reports
  // one. Never throws.
  virtual asio::awaitable<SystemState::Power> power() = 0;
  // Calls handler on executor whenever the power state may have changed.
  virtual void watch(asio::any_io_executor executor, std::function<void()> handler) = 0;
};

}  // namespace brindlet
