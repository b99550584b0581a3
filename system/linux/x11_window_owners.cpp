/*
 * Reads the X11 client windows into plain records and answers from them which app owns a process.
 */
#include "linux/x11_window_owners.h"

#include <memory>
#include <optional>
#include <utility>

#include "desktop/x11_session.h"

namespace brindlet {

std::vector<WindowApps::Window> x11ClientWindows() {
  std::vector<WindowApps::Window> windows;
  const std::unique_ptr<X11Session> x11 = openX11Session();
  if (!x11) return windows;
  for (X11Window& window : x11->clientWindows()) {
    windows.push_back({window.pid, std::move(window.instance), std::move(window.appClass)});
  }
  return windows;
}

HostApp::WindowOwner x11WindowOwner(std::vector<std::filesystem::path> applicationFolders) {
  // Held by pointer, so copies of the returned function share one reading. An empty list counts as
  // read: without a display, later calls don't try to open it again.
  auto windows = std::make_shared<std::optional<std::vector<WindowApps::Window>>>();
  return [windows, folders = std::move(applicationFolders)](pid_t pid) {
    if (!*windows) *windows = x11ClientWindows();
    return WindowApps::appOfProcess(pid, **windows, folders);
  };
}

}  // namespace brindlet
