/*
 * Gives a display session from the desktop module, or null without X11.
 */
#include "desktop/x11_session.h"

#include "desktop/desktop_module.h"

namespace brindlet {

std::unique_ptr<X11Session> openX11Session() {
  if (!hasX11Display()) return nullptr;
  return openFromDesktopModule<X11Session>("brindlet_x11_session");
}

}  // namespace brindlet
