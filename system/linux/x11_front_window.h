#pragma once
// The front window on X11 and the app it belongs to: the active window's process and title.
#include <memory>

#include "ports/display_server.h"
#include "linux/xwayland_notice.h"
#include "ports/front_window.h"

namespace brindlet {

class X11FrontWindow final : public FrontWindow {
 public:
  // `tell` hears, once, that in a Wayland session only X11 windows are seen in front.
  explicit X11FrontWindow(std::shared_ptr<DisplayServer> display, XwaylandNotice::Tell tell = {})
      : display_(std::move(display)), notice_(X11Feature::frontWindow, std::move(tell)) {}

  asio::awaitable<std::optional<WindowOfApp>> read() override;

 private:
  std::shared_ptr<DisplayServer> display_;
  XwaylandNotice notice_;
};

}  // namespace brindlet
