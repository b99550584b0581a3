#pragma once
// The apps of the windows on the X11 window manager's client list, known by the process each
// window names (_NET_WM_PID) and its class (WM_CLASS): how the agent hook finds the terminal it
// runs in when no desktop file or app unit names it, and how the running apps include those
// known only by their windows.
#include <filesystem>
#include <vector>

#include "apps/host_app.h"
#include "apps/window_apps.h"

namespace brindlet {

// The client windows' processes and classes, oldest first; none without an X11 display or a
// window manager's list.
std::vector<WindowApps::Window> x11ClientWindows();

// Asks the display for its client windows the first time it is called, and answers each process
// from that one reading.
HostApp::WindowOwner x11WindowOwner(std::vector<std::filesystem::path> applicationFolders);

}  // namespace brindlet
