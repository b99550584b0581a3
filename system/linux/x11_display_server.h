#pragma once
// The display server on X11, through the desktop module, which is loaded the first time
// something asks (and only when $DISPLAY names a display). Without a display every reading is
// empty and nothing is reported. Used on one strand: the owner's.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/x11_session.h"
#include "linux/readable_watch.h"
#include "ports/display_server.h"

namespace brindlet {

class X11DisplayServer final : public DisplayServer {
 public:
  X11DisplayServer() = default;

  asio::awaitable<std::optional<ActiveWindow>> activeWindow() override;
  asio::awaitable<std::optional<int>> monitorCount() override;
  asio::awaitable<std::optional<double>> idleSeconds() override;
  asio::awaitable<std::vector<ActiveWindow>> clientWindows() override;
  void watch(asio::any_io_executor executor, std::function<void(DisplayChange)> handler) override;

 private:
  X11Session* session();
  // Hands on the changes in the events that arrived, also those read along with replies.
  void dispatch();

  bool opened_ = false;
  std::unique_ptr<X11Session> session_;
  std::vector<std::pair<asio::any_io_executor, std::function<void(DisplayChange)>>> handlers_;
  std::unique_ptr<ReadableWatch> events_;  // the session's connection, once someone watches
};

}  // namespace brindlet
