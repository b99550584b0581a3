#pragma once
// Where a stand-in of the desktop portal lives on the tests' private bus, as the real one does.
#include <QDBusConnection>
#include <QString>

namespace brindlet::testing {

inline const QString desktopPortalName = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString desktopPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

inline bool onASessionBus() { return QDBusConnection::sessionBus().isConnected(); }

}  // namespace brindlet::testing
