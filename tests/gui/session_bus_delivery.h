#pragma once
// Returns once what `sender` sent on the session bus before the call (a signal, a call's
// answer to come) has reached this process's session connection and its receivers on the Qt
// thread: the bus passes a connection's messages on in order, so a round trip on `sender`
// follows its earlier ones through the bus, and one on the receiving connection follows them in.
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <tuple>

#include "support/posted_events.h"

namespace brindlet::testing {

inline void deliverSessionBus(const QDBusConnection& sender = QDBusConnection::sessionBus()) {
  const QString bus = QStringLiteral("org.freedesktop.DBus");
  std::ignore = sender.interface()->isServiceRegistered(bus);
  std::ignore = QDBusConnection::sessionBus().interface()->isServiceRegistered(bus);
  runPostedEvents();
}

}  // namespace brindlet::testing
