// The settings portal through QtDBus: asynchronous calls, answered on the Qt thread.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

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
  }

  bool prefersDark() const override { return dark_; }
  bool reduceMotion() const override { return reduceMotion_; }

 private Q_SLOTS:
  void settingChanged(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() == 3) take(arguments[0].toString(), arguments[1].toString(), arguments[2]);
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

  void take(const QString& group, const QString& key, const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (group == appearanceNamespace && key == colorSchemeKey) {
      // 1 prefers dark; 0 (no preference) and 2 (prefers light) are light.
      set(dark_, value.toUInt() == 1);
    } else if (group == interfaceNamespace && key == animationsKey && value.canConvert<bool>()) {
      set(reduceMotion_, !value.toBool());
    }
  }

  void set(bool& field, bool value) {
    if (field == value) return;
    field = value;
    Q_EMIT changed();
  }

  bool dark_ = false;
  bool reduceMotion_ = false;
};

}  // namespace

DesktopPreferences* portalPreferences(QObject* parent) { return new PortalPreferences(parent); }

}  // namespace brindlet::Theme

#include "desktop_preferences.moc"
