#pragma once
// The app a window belongs to: the installed app the desktop would name (apps/window_apps.h),
// else the class the window gives itself (WM_CLASS) with no id; none for the desktop's own
// windows (xfdesktop's background names no app "Xfdesktop").
#include "apps/host_app.h"
#include "ports/display_server.h"

namespace brindlet {

HostApp::App appOfWindow(const ActiveWindow& window);

}  // namespace brindlet
