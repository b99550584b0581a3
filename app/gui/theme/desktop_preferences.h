#pragma once
// The desktop's wishes the theme follows: its colour scheme and whether it animates. Read from
// the settings portal (org.freedesktop.portal.Settings) without waiting on the bus, and kept up
// to date from its SettingChanged signal; on XFCE, whose theme switch doesn't reach the portal,
// a dark GTK theme in its settings daemon (xfconf's xsettings channel) counts as dark where the
// portal states no preference. Where nothing answers: light, with animations.
#include <QObject>

namespace brindlet::Theme {

class DesktopPreferences : public QObject {
  Q_OBJECT
 public:
  explicit DesktopPreferences(QObject* parent = nullptr) : QObject(parent) {}
  virtual bool prefersDark() const = 0;
  virtual bool reduceMotion() const = 0;

 Q_SIGNALS:
  void changed();
};

// The portal on the session bus; its answers arrive later, each announced by `changed`.
DesktopPreferences* portalPreferences(QObject* parent);

}  // namespace brindlet::Theme
