// The settings portal, and on XFCE its settings daemon, through QtDBus: asynchronous calls,
// answered on the Qt thread.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "apps/current_desktop.h"
#include "gui/theme/desktop_preferences.h"

namespace brindlet::Theme {

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// XFCE's settings daemon, whose GTK theme is what XFCE's own switch changes (the portal there
// keeps saying "no preference").
const QString xfconfService = QStringLiteral("org.xfce.Xfconf");
const QString xfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString xfconfInterface = QStringLiteral("org.xfce.Xfconf");
const QString xsettingsChannel = QStringLiteral("xsettings");
const QString themeProperty = QStringLiteral("/Net/ThemeName");

// The colour scheme's values: 1 prefers dark, 2 prefers light, 0 no preference.
constexpr uint noPreference = 0;
constexpr uint prefersDarkScheme = 1;
constexpr uint prefersLightScheme = 2;

// Read answers a variant inside a variant, ReadOne a plain one.
QVariant unwrapped(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

class PortalPreferences final : public DesktopPreferences {
  Q_OBJECT
 public:
  explicit PortalPreferences(QObject* parent) : DesktopPreferences(parent) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QDBusMessage)));
    ask(appearanceNamespace, colorSchemeKey, QStringLiteral("ReadOne"));
    ask(interfaceNamespace, animationsKey, QStringLiteral("ReadOne"));
    if (CurrentDesktop::names(CurrentDesktop::ofThisSession(), "XFCE")) followXfceTheme(bus);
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
  // ReadOne first; a portal older than it answers Read.
  void ask(const QString& group, const QString& key, const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call << group << key;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key, method](QDBusPendingCallWatcher* done) {
      done->deleteLater();
      const QDBusPendingReply<QDBusVariant> reply = *done;
      if (!reply.isError()) return take(group, key, reply.value().variant());
      if (method == QLatin1String("ReadOne") && reply.error().type() == QDBusError::UnknownMethod) {
        ask(group, key, QStringLiteral("Read"));
      }
    });
  }

  void followXfceTheme(QDBusConnection& bus) {
    bus.connect(xfconfService, xfconfPath, xfconfInterface, QStringLiteral("PropertyChanged"), this,
                SLOT(xfconfChanged(QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(xfconfService, xfconfPath, xfconfInterface,
                                                       QStringLiteral("GetProperty"));
    call << xsettingsChannel << themeProperty;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
      done->deleteLater();
      const QDBusPendingReply<QDBusVariant> reply = *done;
      if (!reply.isError()) takeXfceTheme(unwrapped(reply.value().variant()).toString());
    });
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
    } else if (group == interfaceNamespace && key == animationsKey && value.canConvert<bool>()) {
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
