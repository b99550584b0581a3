// The desktop's font read where each desktop keeps it, from stand-ins of XFCE's settings daemon
// and of the settings portal on the test's private bus and from kdeglobals files in folders of
// the test's own, and made the application's: as it starts, and as the desktop changes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "gui/desktop_portal.h"
#include "gui/desktop_settings.h"
#include "gui/gui_application.h"
#include "gui/session_bus_delivery.h"
#include "gui/theme/desktop_fonts.h"
#include "gui/theme/fonts.h"
#include "stores/file_saver.h"

namespace brindlet {
namespace {

using DesktopFont::Announced;
using Form = DesktopFont::Announced::Form;

// XDG_CURRENT_DESKTOP for one test, and the pictures' font back after it.
class OnDesktop {
 public:
  explicit OnDesktop(const char* desktop) : was_(qgetenv("XDG_CURRENT_DESKTOP")) {
    qputenv("XDG_CURRENT_DESKTOP", desktop);
  }
  ~OnDesktop() {
    qputenv("XDG_CURRENT_DESKTOP", was_);
    Theme::pinPictureFont();
  }
  OnDesktop(const OnDesktop&) = delete;
  OnDesktop& operator=(const OnDesktop&) = delete;

 private:
  QByteArray was_;
};

using testing::StandInSettingsPortal;
using testing::StandInXfconf;

const testing::SettingPlace xfceFont{QStringLiteral("xsettings"), QStringLiteral("/Gtk/FontName")};
const testing::SettingPlace gnomeFont{QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("font-name")};

bool appFontIs(const QString& family, qreal points) {
  const QFont font = QApplication::font();
  return font.family() == family && font.pointSizeF() == points;
}

const Theme::Elsewhere atOnce = [](std::function<void()> work) { work(); };

// XFCE's and GNOME's settings both on the bus, each with a font of its own: a desktop reads
// only its own.
class DesktopFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureGuiApplication();
    if (!testing::onASessionBus()) GTEST_SKIP() << "no session bus";
    xfconf.defaults[xfceFont] = QStringLiteral("Sans 10");
    xfconf.settings[xfceFont] = QStringLiteral("Sans 14");
    ASSERT_TRUE(xfconf.serve());
    portal.settings[gnomeFont] = QStringLiteral("Cantarell 11");
    ASSERT_TRUE(portal.serve());
  }

  StandInXfconf xfconf;
  StandInSettingsPortal portal;
};

// Run by ctest on a bus of their own (tests/CMakeLists.txt): no other test holds the portal's
// or xfconf's name meanwhile.
TEST_F(DesktopFonts, OnXfceTheFontOfItsSettingsDaemonIsTheApplicationsAndFollowed) {
  OnDesktop xfce("XFCE");
  QObject owner;
  Theme::DesktopFonts* fonts = Theme::desktopFonts(&owner, atOnce, {});
  Theme::followDesktopFont(*fonts);
  EXPECT_TRUE(QTest::qWaitFor([&] { return appFontIs(QStringLiteral("Sans"), 14); }));
  EXPECT_EQ(fonts->announced(), (Announced{Form::pango, QStringLiteral("Sans 14")}));

  xfconf.change(xfceFont.first, xfceFont.second, QStringLiteral("Sans Bold 8"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return appFontIs(QStringLiteral("Sans"), 8); }));
  EXPECT_EQ(QApplication::font().weight(), QFont::Bold);
  // Set back to XFCE's default.
  xfconf.reset(xfceFont.first, xfceFont.second);
  EXPECT_TRUE(QTest::qWaitFor([&] { return appFontIs(QStringLiteral("Sans"), 10); }));
  EXPECT_EQ(QApplication::font().weight(), QFont::Normal);
  portal.announce(gnomeFont.first, gnomeFont.second, QStringLiteral("Cantarell 20"));
  testing::deliverSessionBus(portal.bus());
  EXPECT_TRUE(appFontIs(QStringLiteral("Sans"), 10));
}

TEST_F(DesktopFonts, OnGnomeTheFontComesThroughTheSettingsPortal) {
  OnDesktop gnome("ubuntu:GNOME");
  QObject owner;
  Theme::followDesktopFont(*Theme::desktopFonts(&owner, atOnce, {}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return appFontIs(QStringLiteral("Cantarell"), 11); }));

  portal.announce(gnomeFont.first, gnomeFont.second, QStringLiteral("Cantarell 14"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return appFontIs(QStringLiteral("Cantarell"), 14); }));
  // Another key, and a font that names nothing, change nothing.
  portal.announce(gnomeFont.first, QStringLiteral("monospace-font-name"), QStringLiteral("Hack 20"));
  portal.announce(gnomeFont.first, gnomeFont.second, QString());
  xfconf.change(xfceFont.first, xfceFont.second, QStringLiteral("Sans 30"));
  testing::deliverSessionBus(portal.bus());
  testing::deliverSessionBus(xfconf.bus());
  EXPECT_TRUE(appFontIs(QStringLiteral("Cantarell"), 14));
}

void write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

// Plasma names no font until the person picks one: it shows Noto Sans at 10 points (Qt alone
// would take 9); then the person's kdeglobals over the system's, read away from the Qt thread
// again at each change KDE's settings announce.
TEST_F(DesktopFonts, OnPlasmaTheFontOfKdeglobalsElsePlasmasTenPoints) {
  OnDesktop kde("KDE");
  QTemporaryDir person, system;
  write(system.filePath(QStringLiteral("kdeglobals")), "[General]\nColorScheme=BreezeLight\n");
  const auto saver = std::make_shared<FileSaver>();
  QObject owner;
  Theme::DesktopFonts* fonts = Theme::desktopFonts(
      &owner, [saver](std::function<void()> work) { saver->run(std::move(work)); }, {person.path(), system.path()});
  Theme::followDesktopFont(*fonts);
  EXPECT_TRUE(QTest::qWaitFor([&] { return appFontIs(QStringLiteral("Noto Sans"), 10); }));

  const auto configChanged = [] {
    QDBusConnection::sessionBus().send(QDBusMessage::createSignal(
        QStringLiteral("/kdeglobals"), QStringLiteral("org.kde.kconfig.notify"), QStringLiteral("ConfigChanged")));
  };
  write(system.filePath(QStringLiteral("kdeglobals")), "[General]\nfont=DejaVu Sans,9,-1,5,50,0,0,0,0,0\n");
  configChanged();
  EXPECT_TRUE(QTest::qWaitFor([&] { return appFontIs(QStringLiteral("DejaVu Sans"), 9); }));
  write(person.filePath(QStringLiteral("kdeglobals")), "[General]\nfont=Hack,14,-1,5,75,0,0,0,0,0\n");
  configChanged();
  EXPECT_TRUE(QTest::qWaitFor([&] { return appFontIs(QStringLiteral("Hack"), 14); }));
  EXPECT_EQ(QApplication::font().weight(), QFont::Bold);
}

// The font a description gives, over the font it changes.
TEST(DesktopFontForms, MakesTheFontEachFormNames) {
  testing::ensureGuiApplication();
  QFont base(QStringLiteral("DejaVu Sans"));
  base.setPointSizeF(9);
  base.setWeight(QFont::Bold);
  struct Case {
    Announced announced;
    std::optional<QString> family;  // none: no font
    qreal points = -1;
    int pixels = -1;
    QFont::Weight weight = QFont::Normal;
    QFont::Style style = QFont::StyleNormal;
  };
  const Case cases[] = {
      {{Form::pango, QStringLiteral("Sans 14")}, QStringLiteral("Sans"), 14},
      {{Form::pango, QStringLiteral("Noto Sans Semi-Bold Italic 10.5")}, QStringLiteral("Noto Sans"), 10.5, -1,
       QFont::DemiBold, QFont::StyleItalic},
      // A description without a family or a size keeps the base's.
      {{Form::pango, QStringLiteral("16px")}, QStringLiteral("DejaVu Sans"), -1, 16},
      {{Form::pango, QStringLiteral("Cantarell")}, QStringLiteral("Cantarell"), 9},
      {{Form::pango, QStringLiteral("Bold")}, std::nullopt},
      // Plasma 5's form (Qt 5's weights) and Qt 6's.
      {{Form::qt, QStringLiteral("Noto Sans,10,-1,5,50,0,0,0,0,0")}, QStringLiteral("Noto Sans"), 10},
      {{Form::qt, QStringLiteral("Hack,11,-1,5,75,1,0,0,0,0")}, QStringLiteral("Hack"), 11, -1, QFont::Bold,
       QFont::StyleItalic},
      {{Form::qt, QStringLiteral("Inter,12,-1,5,500,0,0,0,0,0,0,0,0,0,0,1")}, QStringLiteral("Inter"), 12, -1, QFont::Medium},
      {{Form::qt, QString()}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced.text.toStdString());
    const std::optional<QFont> font = Theme::fontOf(c.announced, base);
    ASSERT_EQ(font.has_value(), c.family.has_value());
    if (!font) continue;
    EXPECT_EQ(font->family(), *c.family);
    EXPECT_EQ(font->pointSizeF(), c.points);
    EXPECT_EQ(font->pixelSize(), c.pixels);
    EXPECT_EQ(font->weight(), c.weight);
    EXPECT_EQ(font->style(), c.style);
  }
}

}  // namespace
}  // namespace brindlet

