#pragma once
// The power adapter and the battery.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>

#include "state/power.h"

namespace brindlet {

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
