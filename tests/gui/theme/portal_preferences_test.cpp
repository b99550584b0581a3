// The desktop's preferences read from a stand-in settings portal on the test's private bus:
// the first answers, the changes it announces, and a desktop without a portal.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include "gui/gui_application.h"
#include "gui/session_bus_delivery.h"
#include "gui/theme/desktop_preferences.h"

namespace brindlet {
namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

class StandInPortal final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
 public:
  // A connection of its own, as the portal's process would have.
  static QDBusConnection bus() {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in portal"));
  }

  uint colorScheme = 1;
  bool animations = false;

  void announce(const QString& group, const QString& key, const QVariant& value) {
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    bus().send(signal);
  }

 public Q_SLOTS:
  Q_SCRIPTABLE QDBusVariant ReadOne(const QString& group, const QString& key) {
    if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme")) {
      return QDBusVariant(colorScheme);
    }
    return QDBusVariant(animations);
  }
};

bool onABus() { return QDBusConnection::sessionBus().isConnected(); }

// One test, so that no other test of a parallel run holds the portal's name meanwhile.
TEST(PortalPreferences, LightWithoutAPortalThenFollowsWhatItReadsAndAnnounces) {
  testing::ensureGuiApplication();
  if (!onABus()) GTEST_SKIP() << "no session bus";
  ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(portalName).value());
  QObject owner;
  Theme::DesktopPreferences* alone = Theme::portalPreferences(&owner);
  testing::deliverSessionBus();  // the bus's answer to its reading
  EXPECT_FALSE(alone->prefersDark());
  EXPECT_FALSE(alone->reduceMotion());

  StandInPortal portal;
  auto bus = StandInPortal::bus();
  ASSERT_TRUE(bus.registerObject(portalPath, &portal, QDBusConnection::ExportScriptableSlots));
  ASSERT_TRUE(bus.registerService(portalName));
  Theme::DesktopPreferences* desktop = Theme::portalPreferences(&owner);
  EXPECT_FALSE(desktop->prefersDark());
  EXPECT_TRUE(QTest::qWaitFor([&] { return desktop->prefersDark() && desktop->reduceMotion(); }));

  QSignalSpy changes(desktop, &Theme::DesktopPreferences::changed);
  portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2U);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop->prefersDark(); }));
  portal.announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop->reduceMotion(); }));
  // Another key of the namespace changes nothing.
  portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1U);
  testing::deliverSessionBus(StandInPortal::bus());
  EXPECT_EQ(changes.count(), 2);

  bus.unregisterService(portalName);
  bus.unregisterObject(portalPath);
}

}  // namespace
}  // namespace brindlet

#include "portal_preferences_test.moc"
