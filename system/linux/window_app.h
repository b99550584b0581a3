#pragma once
// The app a window belongs to: the desktop entry its process was started from (its Name= and
// id), else the class the window gives itself (WM_CLASS) with no id.
#include "apps/host_app.h"
#include "ports/display_server.h"

namespace brindlet {

HostApp::App appOfWindow(const ActiveWindow& window);

}  // namespace brindlet
