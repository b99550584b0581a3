#pragma once
// Light or dark from the desktop portal's setting org.freedesktop.appearance color-scheme
// (1 is dark), read with ReadOne (Read on portals older than it) and announced by its
// SettingChanged signal. A portal with several backends may announce one change once per
// backend: the hub compares with what it knows.
#include <memory>
#include <vector>

#include "bus/bus_client.h"
#include "ports/appearance_setting.h"

namespace brindlet {

class PortalAppearance final : public AppearanceSetting {
 public:
  // Without a session bus (null) it reports nothing.
  explicit PortalAppearance(std::shared_ptr<BusClient> sessionBus) : bus_(std::move(sessionBus)) {}

  asio::awaitable<std::optional<bool>> isDark() override;
  void watch(asio::any_io_executor executor, std::function<void(bool dark)> handler) override;

 private:
  std::shared_ptr<BusClient> bus_;
  std::vector<BusSubscription> subscriptions_;
};

}  // namespace brindlet
