// The desktop's preferences read from a stand-in settings portal on the test's private bus:
// the first answers, the changes it announces, and a desktop without a portal.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

#include "gui/desktop_portal.h"
#include "gui/desktop_settings.h"
#include "gui/gui_application.h"
#include "gui/session_bus_delivery.h"
#include "gui/theme/desktop_preferences.h"

namespace brindlet {
namespace {

using testing::desktopPortalName;
using testing::StandInSettingsPortal;
using testing::StandInXfconf;

const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");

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

  StandInSettingsPortal portal;
  portal.settings[{appearance, QStringLiteral("color-scheme")}] = 1U;
  portal.settings[{gnomeInterface, QStringLiteral("enable-animations")}] = false;
  ASSERT_TRUE(portal.serve());
  Theme::DesktopPreferences* desktop = Theme::portalPreferences(&owner);
  EXPECT_FALSE(desktop->prefersDark());
  EXPECT_TRUE(QTest::qWaitFor([&] { return desktop->prefersDark() && desktop->reduceMotion(); }));

  QSignalSpy changes(desktop, &Theme::DesktopPreferences::changed);
  portal.announce(appearance, QStringLiteral("color-scheme"), 2U);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop->prefersDark(); }));
  portal.announce(gnomeInterface, QStringLiteral("enable-animations"), true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop->reduceMotion(); }));
  // Another key of the namespace changes nothing.
  portal.announce(appearance, QStringLiteral("accent-color"), 1U);
  testing::deliverSessionBus(portal.bus());
  EXPECT_EQ(changes.count(), 2);
}

// Where the portal states no wish (here: there is none), XFCE's dark GTK theme is dark, and a
// switch of theme is followed; on another desktop the daemon isn't asked.
TEST(PortalPreferences, OnXfceADarkGtkThemeIsDark) {
  testing::ensureGuiApplication();
  if (!testing::onASessionBus()) GTEST_SKIP() << "no session bus";
  StandInXfconf xfconf;
  const testing::SettingPlace theme{QStringLiteral("xsettings"), QStringLiteral("/Net/ThemeName")};
  xfconf.settings[theme] = QStringLiteral("Greybird-dark");
  ASSERT_TRUE(xfconf.serve());
  const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
  QObject owner;

  qputenv("XDG_CURRENT_DESKTOP", "GNOME");
  Theme::DesktopPreferences* gnome = Theme::portalPreferences(&owner);
  qputenv("XDG_CURRENT_DESKTOP", "XFCE");
  Theme::DesktopPreferences* xfce = Theme::portalPreferences(&owner);
  EXPECT_TRUE(QTest::qWaitFor([&] { return xfce->prefersDark(); }));
  EXPECT_FALSE(gnome->prefersDark());

  QSignalSpy changes(xfce, &Theme::DesktopPreferences::changed);
  xfconf.change(theme.first, theme.second, QStringLiteral("Greybird"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !xfce->prefersDark(); }));
  xfconf.change(theme.first, theme.second, QStringLiteral("Adwaita-Dark"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return xfce->prefersDark(); }));
  EXPECT_EQ(changes.count(), 2);
  EXPECT_FALSE(gnome->prefersDark());

  qputenv("XDG_CURRENT_DESKTOP", desktop);
}

}  // namespace
}  // namespace brindlet

