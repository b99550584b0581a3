/*
 * Gives a key press listener from the desktop module, or null without X11.
 */
#include "desktop/x11_key_listener.h"

#include "desktop/desktop_module.h"

namespace brindlet {

std::unique_ptr<X11KeyListener> openX11KeyListener() {
  if (!hasX11Display()) return nullptr;
  return openFromDesktopModule<X11KeyListener>("brindlet_x11_key_listener");
}

}  // namespace brindlet
