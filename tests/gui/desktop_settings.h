#pragma once
// Stand-ins of the desktop's settings services on the tests' private bus, each on a connection
// of its own as its process would have: the settings portal, and XFCE's settings daemon
// (xfconf). Each answers from the settings the test gives it, with the services' own error for
// one it doesn't hold, and announces a change as the service does.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QPair>

#include "gui/desktop_portal.h"

namespace brindlet::testing {

// A setting's place: the portal's namespace and key, or xfconf's channel and property.
using SettingPlace = QPair<QString, QString>;

class SettingsStandIn : public QObject, protected QDBusContext {
 public:
  SettingsStandIn(QString name, QString path, QString interface)
      : name_(std::move(name)), path_(std::move(path)), interface_(std::move(interface)),
        bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_ + QStringLiteral(" stand-in"))) {}
  ~SettingsStandIn() override {
    bus_.unregisterService(name_);
    bus_.unregisterObject(path_);
  }
  SettingsStandIn(const SettingsStandIn&) = delete;
  SettingsStandIn& operator=(const SettingsStandIn&) = delete;

  // Takes the service's name on the bus.
  bool serve() {
    return bus_.registerObject(path_, this, QDBusConnection::ExportScriptableSlots) && bus_.registerService(name_);
  }
  // Its own connection, for testing::deliverSessionBus.
  const QDBusConnection& bus() const { return bus_; }

  QMap<SettingPlace, QVariant> settings;

 protected:
  void send(const QString& signal, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createSignal(path_, interface_, signal);
    message.setArguments(arguments);
    bus_.send(message);
  }
  QDBusVariant answer(const SettingPlace& place, const QString& missing) {
    const auto found = settings.constFind(place);
    if (found != settings.constEnd()) return QDBusVariant(*found);
    sendErrorReply(missing, QStringLiteral("No such setting"));
    return {};
  }

 private:
  QString name_;
  QString path_;
  QString interface_;
  QDBusConnection bus_;
};

class StandInSettingsPortal final : public SettingsStandIn {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
 public:
  StandInSettingsPortal()
      : SettingsStandIn(desktopPortalName, desktopPortalPath, QStringLiteral("org.freedesktop.portal.Settings")) {}

  // Changes the setting and says so (SettingChanged).
  void announce(const QString& group, const QString& key, const QVariant& value) {
    settings[{group, key}] = value;
    send(QStringLiteral("SettingChanged"), {group, key, QVariant::fromValue(QDBusVariant(value))});
  }

 public Q_SLOTS:
  Q_SCRIPTABLE QDBusVariant ReadOne(const QString& group, const QString& key);
};

class StandInXfconf final : public SettingsStandIn {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")
 public:
  StandInXfconf()
      : SettingsStandIn(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
                        QStringLiteral("org.xfce.Xfconf")) {}

  // What XFCE's own files say where the person set nothing.
  QMap<SettingPlace, QVariant> defaults;

  // The person sets a property (PropertyChanged).
  void change(const QString& channel, const QString& property, const QVariant& value) {
    settings[{channel, property}] = value;
    send(QStringLiteral("PropertyChanged"), {channel, property, QVariant::fromValue(QDBusVariant(value))});
  }
  // The person sets it back (PropertyRemoved): the default holds again.
  void reset(const QString& channel, const QString& property) {
    settings.remove({channel, property});
    send(QStringLiteral("PropertyRemoved"), {channel, property});
  }

 public Q_SLOTS:
  Q_SCRIPTABLE QDBusVariant GetProperty(const QString& channel, const QString& property);
};

}  // namespace brindlet::testing
