/*
 * Brings the person's choice and the desktop's wishes together. Construction, `setChoice` and the
 * desktop's `changed` all end in `follow`, which works out both settings afresh.
 */
#include "gui/theme/appearance_follower.h"

#include "gui/theme/appearance.h"

namespace brindlet::Theme {

Appearance resolve(AppearanceChoice choice, bool desktopPrefersDark) {
  switch (choice) {
    case AppearanceChoice::light:
      return Appearance::light;
    case AppearanceChoice::dark:
      return Appearance::dark;
    case AppearanceChoice::system:
      break;
  }
  return desktopPrefersDark ? Appearance::dark : Appearance::light;
}

AppearanceFollower::AppearanceFollower(DesktopPreferences* desktop, AppearanceChoice choice, QObject* parent)
    : QObject(parent), desktop_(desktop), choice_(choice) {
  if (desktop_) connect(desktop_, &DesktopPreferences::changed, this, &AppearanceFollower::follow);
  follow();
}

void AppearanceFollower::setChoice(AppearanceChoice choice) {
  choice_ = choice;
  follow();
}

void AppearanceFollower::follow() {
  // `desktop_` turns null if its object is destroyed; "system" then comes to light, and motion
  // isn't reduced.
  apply(resolve(choice_, desktop_ && desktop_->prefersDark()));
  setReduceMotion(desktop_ && desktop_->reduceMotion());
}

}  // namespace brindlet::Theme
