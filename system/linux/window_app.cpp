#include "linux/window_app.h"

#include "apps/desktop_entries.h"

namespace brindlet {

HostApp::App appOfWindow(const ActiveWindow& window) {
  if (window.pid > 0) {
    if (std::optional<HostApp::App> app = HostApp::of(window.pid, DesktopEntries::applicationFolders())) return *app;
  }
  return HostApp::App{window.appClass, ""};
}

}  // namespace brindlet
