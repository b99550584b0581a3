/*
 * Gives control over other apps' windows from the desktop module, or null without X11.
 */
#include "desktop/x11_window_control.h"

#include "desktop/desktop_module.h"

namespace brindlet {

std::unique_ptr<X11WindowControl> openX11WindowControl() {
  if (!hasX11Display()) return nullptr;
  return openFromDesktopModule<X11WindowControl>("brindlet_x11_window_control");
}

}  // namespace brindlet
