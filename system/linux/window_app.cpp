/*
 * Tries the installed apps first and falls back on the window's own class.
 */
#include "linux/window_app.h"

#include "apps/desktop_entries.h"
#include "apps/window_apps.h"

namespace brindlet {

HostApp::App appOfWindow(const ActiveWindow& window) {
  if (window.desktop) return {};
  const WindowApps::Window identity{window.pid, window.instance, window.appClass};
  if (std::optional<HostApp::App> app = WindowApps::appOf(identity, DesktopEntries::applicationFolders())) return *app;
  // With an empty class, the result is as empty as the desktop's.
  return HostApp::App{window.appClass, ""};
}

}  // namespace brindlet
