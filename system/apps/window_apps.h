#pragma once
// The installed app a window belongs to, as a desktop recognises it from the window's process
// (_NET_WM_PID) and class (WM_CLASS): the desktop file that launched the process or the app
// unit that holds it; else the entry whose StartupWMClass is the window's class or instance
// name; else the entry whose id is the class or instance name, or ends in "." and one of them;
// else the entry whose Exec program is the program the process runs (the script, for an
// interpreter running one). Letter case is ignored throughout; of the entries with one id the first
// folder's counts, and a hidden one hides the id.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/host_app.h"

namespace brindlet::WindowApps {

struct Window {
  int pid = 0;            // 0 when the window doesn't say
  std::string instance;   // the instance part of WM_CLASS
  std::string appClass;   // the class part of WM_CLASS
};

// Nothing when no entry matches.
std::optional<HostApp::App> appOf(const Window& window, const std::vector<std::filesystem::path>& applicationFolders);

// The app of the first of `windows` that the process `pid` shows; nothing when it shows none or
// no entry matches that window.
std::optional<HostApp::App> appOfProcess(int pid, const std::vector<Window>& windows,
                                         const std::vector<std::filesystem::path>& applicationFolders);

}  // namespace brindlet::WindowApps
