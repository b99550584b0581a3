#pragma once
// The desktop's accessibility switch: AT-SPI's org.a11y.Status.IsEnabled on the session bus.
// Read once, then kept current by the switch's change signal (and read again when the
// accessibility bus's owner changes), so asking often costs nothing.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "async/shared_callback.h"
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
  void onChange(std::function<void()> changed) override;

 private:
  // The switch as last known, and how many changes were heard (a reading that started before
  // a change is not kept).
  struct Known {
    enum : int { unknown = -1, off = 0, on = 1 };
    std::atomic<int> value = unknown;
    std::atomic<unsigned> changes = 0;
    SharedCallback changed;
    // Keeps what the bus said (or unknown) and tells whoever listens.
    void heard(int now);
  };
  void followChanges(asio::any_io_executor executor);

  std::shared_ptr<BusClient> bus_;
  std::shared_ptr<Known> known_ = std::make_shared<Known>();
  std::once_flag following_;
  BusSubscription switchChanges_;
  BusSubscription ownerChanges_;
  bool requested_ = false;
};

}  // namespace brindlet
