#pragma once
// Apps starting and ending, from the systemd user manager: desktops start each app in a unit of
// its own named after its desktop entry (app-[<launcher>-]<id>[@…|-<n>].{scope,service}), so
// a new such unit is the app "launched" and its removal the app "quit". Units whose id names no
// installed desktop entry are left out.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "bus/bus_client.h"
#include "ports/app_activity.h"

namespace brindlet {

class SystemdAppUnits final : public AppActivity {
 public:
  // Without a session bus (null) it reports nothing.
  explicit SystemdAppUnits(std::shared_ptr<BusClient> sessionBus) : bus_(std::move(sessionBus)) {}

  void watch(asio::any_io_executor executor, std::function<void(AppEvent)> handler) override;

 private:
  std::shared_ptr<BusClient> bus_;
  std::vector<BusSubscription> subscriptions_;
};

// The app event that a unit appearing ("launched") or going ("quit") stands for; nothing for a
// unit that is not an installed app's.
std::optional<AppEvent> appEventOfUnit(std::string_view unit, const char* event);

}  // namespace brindlet
