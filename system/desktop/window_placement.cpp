/*
 * Checks for an X11 display before asking the desktop module for a window placer.
 */
#include "desktop/window_placement.h"

#include "desktop/desktop_module.h"

namespace brindlet {

std::unique_ptr<WindowPlacement> openWindowPlacement() {
  if (!hasX11Display()) return nullptr;
  return openFromDesktopModule<WindowPlacement>("brindlet_window_placement");
}

}  // namespace brindlet
