#pragma once
// The display server in a Wayland session: the time since the last input from GNOME's
// compositor (Mutter's IdleMonitor on the session bus), since an X11 display there (Xwayland)
// sees only the input that reaches X11 windows. Everything else, and the idle time when Mutter
// doesn't answer (another compositor), comes from the X11 display server it wraps.
#include <memory>

#include "bus/bus_client.h"
#include "ports/display_server.h"

namespace brindlet {

class MutterIdleDisplayServer final : public DisplayServer {
 public:
  // Without a session bus (null) everything comes from `x11`.
  MutterIdleDisplayServer(std::shared_ptr<DisplayServer> x11,
                          std::shared_ptr<BusClient> sessionBus)
      : x11_(std::move(x11)), bus_(std::move(sessionBus)) {}

  asio::awaitable<std::optional<ActiveWindow>> activeWindow() override;
  asio::awaitable<std::optional<int>> monitorCount() override;
  asio::awaitable<std::optional<double>> idleSeconds() override;
  asio::awaitable<std::vector<ActiveWindow>> clientWindows() override { return x11_->clientWindows(); }
  void watch(asio::any_io_executor executor, std::function<void(DisplayChange)> handler) override;

 private:
  asio::awaitable<std::optional<double>> mutterIdleSeconds();

  std::shared_ptr<DisplayServer> x11_;
  std::shared_ptr<BusClient> bus_;
};

}  // namespace brindlet
