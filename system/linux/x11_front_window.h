#pragma once
// The front window on X11 and the app it belongs to: the active window's process and title.
#include <memory>

#include "ports/display_server.h"
#include "ports/front_window.h"

namespace brindlet {

class X11FrontWindow final : public FrontWindow {
 public:
  explicit X11FrontWindow(std::shared_ptr<DisplayServer> display) : display_(std::move(display)) {}

  asio::awaitable<std::optional<WindowOfApp>> read() override;

 private:
  std::shared_ptr<DisplayServer> display_;
};

}  // namespace brindlet
