#pragma once
// The desktop's accessibility switch: AT-SPI's org.a11y.Status.IsEnabled on the session bus.
#include <memory>

#include "bus/bus_client.h"
#include "ports/accessibility_permission.h"

namespace brindlet {

class AtSpiAccessibility final : public AccessibilityPermission {
 public:
  // Without a session bus (null) it is never granted.
  explicit AtSpiAccessibility(std::shared_ptr<BusClient> sessionBus)
      : bus_(std::move(sessionBus)) {}

  asio::awaitable<bool> isGranted() override;
  asio::awaitable<void> request() override;

 private:
  std::shared_ptr<BusClient> bus_;
  bool requested_ = false;
};

}  // namespace brindlet
