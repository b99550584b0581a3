// The desktop's preferences read from a stand-in settings portal on the test's private bus:
// the first answers, the changes it announces, and a desktop without a portal.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include "gui/desktop_portal.h"
#include "gui/gui_application.h"
#include "gui/session_bus_delivery.h"
#include "gui/theme/desktop_preferences.h"

namespace brindlet {
namespace {

using testing::desktopPortalName;
using testing::desktopPortalPath;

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
    QDBusMessage signal = QDBusMessage::createSignal(desktopPortalPath, QStringLiteral("org.freedesktop.portal.Settings"),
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

// Run by ctest on a bus of their own (tests/CMakeLists.txt): no other test holds the portal's
// name meanwhile.
TEST(PortalPreferences, LightWithoutAPortalThenFollowsWhatItReadsAndAnnounces) {
  testing::ensureGuiApplication();
  if (!testing::onASessionBus()) GTEST_SKIP() << "no session bus";
  ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(desktopPortalName).value());
  QObject owner;
  Theme::DesktopPreferences* alone = Theme::portalPreferences(&owner);
  testing::deliverSessionBus();  // the bus's answer to its reading
  EXPECT_FALSE(alone->prefersDark());
  EXPECT_FALSE(alone->reduceMotion());

  StandInPortal portal;
  auto bus = StandInPortal::bus();
  ASSERT_TRUE(bus.registerObject(desktopPortalPath, &portal, QDBusConnection::ExportScriptableSlots));
  ASSERT_TRUE(bus.registerService(desktopPortalName));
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

  bus.unregisterService(desktopPortalName);
  bus.unregisterObject(desktopPortalPath);
}

// XFCE's settings daemon as the test's own: the GTK theme it holds and announces.
class StandInXfconf final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")
 public:
  static QDBusConnection bus() {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in xfconf"));
  }

  QString theme = QStringLiteral("Greybird-dark");

  void announce(const QString& value) {
    theme = value;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/xfce/Xfconf"), QStringLiteral("org.xfce.Xfconf"),
                                                     QStringLiteral("PropertyChanged"));
    signal << QStringLiteral("xsettings") << QStringLiteral("/Net/ThemeName") << QVariant::fromValue(QDBusVariant(value));
    bus().send(signal);
  }

 public Q_SLOTS:
  Q_SCRIPTABLE QDBusVariant GetProperty(const QString& channel, const QString& property) {
    if (channel == QLatin1String("xsettings") && property == QLatin1String("/Net/ThemeName")) return QDBusVariant(theme);
    return QDBusVariant(QString());
  }
};

// Where the portal states no wish (here: there is none), XFCE's dark GTK theme is dark, and a
// switch of theme is followed; on another desktop the daemon isn't asked.
TEST(PortalPreferences, OnXfceADarkGtkThemeIsDark) {
  testing::ensureGuiApplication();
  if (!testing::onASessionBus()) GTEST_SKIP() << "no session bus";
  StandInXfconf xfconf;
  auto bus = StandInXfconf::bus();
  ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/xfce/Xfconf"), &xfconf, QDBusConnection::ExportScriptableSlots));
  ASSERT_TRUE(bus.registerService(QStringLiteral("org.xfce.Xfconf")));
  const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
  QObject owner;

  qputenv("XDG_CURRENT_DESKTOP", "GNOME");
  Theme::DesktopPreferences* gnome = Theme::portalPreferences(&owner);
  qputenv("XDG_CURRENT_DESKTOP", "XFCE");
  Theme::DesktopPreferences* xfce = Theme::portalPreferences(&owner);
  EXPECT_TRUE(QTest::qWaitFor([&] { return xfce->prefersDark(); }));
  EXPECT_FALSE(gnome->prefersDark());

  QSignalSpy changes(xfce, &Theme::DesktopPreferences::changed);
  xfconf.announce(QStringLiteral("Greybird"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !xfce->prefersDark(); }));
  xfconf.announce(QStringLiteral("Adwaita-Dark"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return xfce->prefersDark(); }));
  EXPECT_EQ(changes.count(), 2);
  EXPECT_FALSE(gnome->prefersDark());

  qputenv("XDG_CURRENT_DESKTOP", desktop);
  bus.unregisterService(QStringLiteral("org.xfce.Xfconf"));
  bus.unregisterObject(QStringLiteral("/org/xfce/Xfconf"));
}

}  // namespace
}  // namespace brindlet

#include "portal_preferences_test.moc"
