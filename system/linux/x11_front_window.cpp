#include "linux/x11_front_window.h"

#include "desktop/desktop_module.h"
#include "linux/window_app.h"

namespace brindlet {

asio::awaitable<std::optional<WindowOfApp>> X11FrontWindow::read() {
  if (hasX11Display()) notice_.reached();
  const std::optional<ActiveWindow> window = co_await display_->activeWindow();
  // With the desktop's own window focused, no app is in front: the desktop itself is.
  if (!window || window->desktop) co_return std::nullopt;
  HostApp::App app = appOfWindow(*window);
  co_return WindowOfApp{window->pid, window->title, std::move(app.name), std::move(app.desktopID)};
}

}  // namespace brindlet
