/*
 * Gives a key-pressing keyboard from the desktop module, or null without X11.
 */
#include "desktop/x11_keyboard.h"

#include "desktop/desktop_module.h"

namespace brindlet {

std::unique_ptr<X11Keyboard> openX11Keyboard() {
  if (!hasX11Display()) return nullptr;
  return openFromDesktopModule<X11Keyboard>("brindlet_x11_keyboard");
}

}  // namespace brindlet
