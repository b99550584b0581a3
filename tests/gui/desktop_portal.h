#pragma once
// Where a stand-in of the desktop portal lives on the tests' private bus, as the real one does.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QString>

namespace brindlet::testing {

inline const QString desktopPortalName = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString desktopPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

inline bool onASessionBus() { return QDBusConnection::sessionBus().isConnected(); }

// Whether the bus runs or can start the desktop's own portal, as a session bus that lists the
// machine's service folders does (a plain dbus-run-session on a desktop): a stand-in can't take
// the portal's name there, nor can a test see how things go without one. A stand-in that an
// earlier test of this process left behind doesn't count: that is a fault of the tests.
inline bool desktopsOwnPortalOnTheBus() {
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  if (bus->activatableServiceNames().value().contains(desktopPortalName)) return true;
  return bus->isServiceRegistered(desktopPortalName).value() &&
         bus->servicePid(desktopPortalName).value() != QCoreApplication::applicationPid();
}

inline constexpr const char* desktopsOwnPortalReason =
    "this session bus runs or starts the desktop's own portal; scripts/with-test-bus gives the "
    "tests a bus without it";

}  // namespace brindlet::testing
