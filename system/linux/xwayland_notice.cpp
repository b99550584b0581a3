/*
 * Picks the sentence for a feature and hands it to the listener at most once per notice object,
 * however often and from however many threads reached() is called.
 */
#include "linux/xwayland_notice.h"

#include "base/app_info.h"
#include "desktop/desktop_module.h"

namespace brindlet {

void XwaylandNotice::reached() {
  // The exchange comes last, so the flag is set only when there is a listener and the session is
  // Wayland. It is atomic: of two threads arriving together, one gets false and speaks, the other
  // gets true and returns.
  if (!tell_ || !isWaylandSession() || said_.exchange(true)) return;
  tell_(sentence(feature_));
}

std::string XwaylandNotice::sentence(X11Feature feature) {
  const std::string name(AppInfo::name);
  switch (feature) {
    case X11Feature::shortcuts:
      return name + " can only use keyboard shortcuts in X11 windows in this Wayland session, so "
                    "shortcuts pressed in other windows won't start macros.";
    case X11Feature::typedText:
      return name + " can only watch what you type in X11 windows in this Wayland session, so "
                    "\u201CTyped Text\u201D triggers won't start from other windows.";
    case X11Feature::frontWindow:
      return name + " can only see X11 windows in front in this Wayland session, so \u201CWindow "
                    "Comes to the Front\u201D triggers won't notice other windows.";
    case X11Feature::keyPresses:
      return name + " can only press keys and type text into X11 windows in this Wayland "
                    "session, so other windows won't get them.";
    case X11Feature::windowMoves:
      return name + " can only move X11 windows in this Wayland session, so other windows stay "
                    "where they are.";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new feature lacks its sentence.
  return {};
}

}  // namespace brindlet
