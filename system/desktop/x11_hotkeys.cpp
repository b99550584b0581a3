/*
 * Gives global hotkey grabs from the desktop module, or null without X11.
 */
#include "desktop/x11_hotkeys.h"

#include "desktop/desktop_module.h"

namespace brindlet {

std::unique_ptr<X11Hotkeys> openX11Hotkeys() {
  if (!hasX11Display()) return nullptr;
  return openFromDesktopModule<X11Hotkeys>("brindlet_x11_hotkeys");
}

}  // namespace brindlet
