// The settings portal, and on XFCE its settings daemon, through QtDBus: asynchronous calls,
// answered on the Qt thread.
#include <QDBusConnection>
#include <QDBusMessage>

#include "apps/current_desktop.h"
#include "gui/theme/desktop_preferences.h"
#include "gui/theme/settings_bus.h"

namespace brindlet::Theme {

namespace {

using SettingsBus::gnomeInterface;
using SettingsBus::unwrapped;
using SettingsBus::xsettingsChannel;

const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString animationsKey = QStringLiteral("enable-animations");

// XFCE's settings daemon, whose GTK theme is what XFCE's own switch changes (the portal there
// keeps saying "no preference").
const QString themeProperty = QStringLiteral("/Net/ThemeName");

// The colour scheme's values: 1 prefers dark, 2 prefers light, 0 no preference.
constexpr uint noPreference = 0;
constexpr uint prefersDarkScheme = 1;
constexpr uint prefersLightScheme = 2;

class PortalPreferences final : public DesktopPreferences {
  Q_OBJECT
 public:
  explicit PortalPreferences(QObject* parent) : DesktopPreferences(parent) {
    if (!QDBusConnection::sessionBus().isConnected()) return;
    SettingsBus::followPortal(*this, SLOT(settingChanged(QDBusMessage)));
    read(appearanceNamespace, colorSchemeKey);
    read(gnomeInterface, animationsKey);
    if (CurrentDesktop::names(CurrentDesktop::ofThisSession(), "XFCE")) followXfceTheme();
  }

  // The portal's wish where it has one; without, a dark GTK theme on XFCE.
  bool prefersDark() const override {
    return scheme_ == prefersDarkScheme || (scheme_ != prefersLightScheme && xfceThemeDark_);
  }
  bool reduceMotion() const override { return reduceMotion_; }

 private Q_SLOTS:
  void settingChanged(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() == 3) take(arguments[0].toString(), arguments[1].toString(), arguments[2]);
  }

  void xfconfChanged(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == xsettingsChannel && arguments[1].toString() == themeProperty) {
      takeXfceTheme(unwrapped(arguments[2]).toString());
    }
  }

 private:
  void read(const QString& group, const QString& key) {
    SettingsBus::readPortal(*this, group, key, [this, group, key](const QVariant& value) { take(group, key, value); });
  }

  void followXfceTheme() {
    SettingsBus::followXfconf(*this, QStringLiteral("PropertyChanged"), SLOT(xfconfChanged(QDBusMessage)));
    SettingsBus::readXfconf(*this, xsettingsChannel, themeProperty,
                            [this](const QVariant& theme) { takeXfceTheme(theme.toString()); });
  }

  // A theme named "…-dark" (Adwaita-dark, Greybird-dark) is XFCE's dark appearance.
  void takeXfceTheme(const QString& theme) {
    const bool wasDark = prefersDark();
    xfceThemeDark_ = theme.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive);
    if (prefersDark() != wasDark) Q_EMIT changed();
  }

  void take(const QString& group, const QString& key, const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (group == appearanceNamespace && key == colorSchemeKey) {
      const bool wasDark = prefersDark();
      const uint scheme = value.toUInt();
      scheme_ = scheme == prefersDarkScheme || scheme == prefersLightScheme ? scheme : noPreference;
      if (prefersDark() != wasDark) Q_EMIT changed();
    } else if (group == gnomeInterface && key == animationsKey && value.canConvert<bool>()) {
      set(reduceMotion_, !value.toBool());
    }
  }

  void set(bool& field, bool value) {
    if (field == value) return;
    field = value;
    Q_EMIT changed();
  }

  uint scheme_ = noPreference;
  bool xfceThemeDark_ = false;
  bool reduceMotion_ = false;
};

}  // namespace

DesktopPreferences* portalPreferences(QObject* parent) { return new PortalPreferences(parent); }

}  // namespace brindlet::Theme

#include "desktop_preferences.moc"
