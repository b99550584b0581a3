#pragma once
// Keeps the application in the appearance the person chose: "system" follows the desktop's
// colour scheme as it changes, "light" and "dark" hold whatever the desktop says. Also carries
// the desktop's wish for less motion to the kit.
#include <QObject>
#include <QPointer>

#include "core/theme/appearance_choice.h"
#include "gui/theme/colors.h"
#include "gui/theme/desktop_preferences.h"

namespace brindlet::Theme {

// The appearance a choice comes to on a desktop that does or doesn't prefer dark.
Appearance resolve(AppearanceChoice choice, bool desktopPrefersDark);

class AppearanceFollower final : public QObject {
  Q_OBJECT
 public:
  // Applies `choice` at once (light until the desktop's answer arrives).
  AppearanceFollower(DesktopPreferences* desktop, AppearanceChoice choice, QObject* parent = nullptr);

  // Applies the new choice at once, in every open window.
  void setChoice(AppearanceChoice choice);
  AppearanceChoice choice() const { return choice_; }

 private:
  void follow();

  QPointer<DesktopPreferences> desktop_;
  AppearanceChoice choice_;
};

}  // namespace brindlet::Theme
