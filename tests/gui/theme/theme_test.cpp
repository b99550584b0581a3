// The theme on screen: the two palettes, the symbols every built-in name draws, and the
// appearance that follows the person's choice and the desktop's colour scheme.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "actions/system_items.h"
#include "core/theme/style_symbols.h"
#include "gui/theme/appearance.h"
#include "gui/theme/appearance_follower.h"
#include "gui/theme/colors.h"
#include "gui/theme/symbols.h"
#include "permissions/permission.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

using Theme::Appearance;

TEST(ThemeColors, BrandHasItsTwoFixedFormsAndEveryColourTwoForms) {
  EXPECT_EQ(Theme::color(Theme::ThemeColor::brand, Appearance::light), QColor(0x6D, 0x4A, 0xFF));
  EXPECT_EQ(Theme::color(Theme::ThemeColor::brand, Appearance::dark), QColor(0x8F, 0x7B, 0xFF));
  for (const auto& entry : Theme::palette()) {
    EXPECT_NE(Theme::color(entry.color, Appearance::light), Theme::color(entry.color, Appearance::dark)) << entry.name;
  }
}

TEST(ThemeColors, AWidgetsAppearanceIsReadFromItsPalette) {
  testing::ensureGuiApplication();
  QWidget widget;
  for (const auto appearance : {Appearance::dark, Appearance::light}) {
    widget.setPalette(Theme::palette(appearance));
    EXPECT_EQ(Theme::appearanceOf(widget), appearance);
  }
}

void collectIcons(const nlohmann::json& json, std::set<std::string>& icons) {
  if (json.is_object()) {
    for (const auto& [key, value] : json.items()) {
      if (key == "icon" && value.is_string()) icons.insert(value.get<std::string>());
      collectIcons(value, icons);
    }
  } else if (json.is_array()) {
    for (const auto& value : json) collectIcons(value, icons);
  }
}

TEST(ThemeSymbols, EveryNameTheProgramUsesHasItsIcon) {
  std::set<std::string> names(Theme::styleSymbols.begin(), Theme::styleSymbols.end());
  const Registry registry = SystemItems::withSystem(nullptr);
  for (const auto& item : registry.actions()) names.insert(item.descriptor.icon);
  for (const auto& item : registry.triggers()) names.insert(item.descriptor.icon);
  for (const auto& item : registry.conditions()) names.insert(item.descriptor.icon);
  for (const auto& file : std::filesystem::directory_iterator(BRINDLET_BINARY_DIR "/share/brindlet/plugins")) {
    std::ifstream in(file.path());
    collectIcons(nlohmann::json::parse(in), names);
  }
  // The kit's own controls and the run statuses.
  for (const char* name : {"exclamationmark.triangle.fill", "line.3.horizontal", "ellipsis", "chevron.right",
                           "questionmark.circle", "plus.circle.fill", "checkmark.circle.fill", "circle",
                           "circle.dotted", "xmark.circle.fill", "stop.circle.fill", "eye.circle.fill",
                           "arrow.uturn.right.circle.fill", "pause.circle", "plus"}) {
    names.insert(name);
  }
  // The integration settings' pages and the permissions' own symbols.
  for (const char* name : {"creditcard", "creditcard.fill", "arrow.clockwise", "moon.zzz.fill", "lock.fill",
                           "wifi.exclamationmark", "checkmark", "link", "wand.and.stars", "hand.raised.fill",
                           "circle.dashed", "exclamationmark.circle.fill", "puzzlepiece.extension"}) {
    names.insert(name);
  }
  for (const Permission& permission : {Permission::accessibility(), Permission::inputMonitoring(),
                                       Permission::calendars(), Permission::location(), Permission::notifications(),
                                       Permission::automation("org.example.App", "Example")}) {
    names.insert(permission.icon());
  }
  names.erase("");
  for (const std::string& name : names) EXPECT_TRUE(Theme::hasSymbol(name)) << name;
}

// How many pixels are drawn, and whether all of them are in the tint.
std::pair<int, bool> inked(const QPixmap& pixmap, const QColor& tint) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  bool tinted = true;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.alpha() < 128) continue;
      ++count;
      tinted = tinted && std::abs(pixel.red() - tint.red()) < 3 && std::abs(pixel.blue() - tint.blue()) < 3;
    }
  }
  return {count, tinted};
}

TEST(ThemeSymbols, DrawsKnownAndUnknownNamesInTheTintAtTheDeviceRatio) {
  testing::ensureGuiApplication();
  const QColor tint(255, 0, 128);
  for (const char* name : {"bolt.fill", "no.such.symbol", ""}) {
    const QPixmap drawn = Theme::symbol(name, tint, 16, 2);
    EXPECT_EQ(drawn.size(), QSize(32, 32)) << name;
    EXPECT_EQ(drawn.deviceIndependentSize(), QSizeF(16, 16)) << name;
    const auto [count, tinted] = inked(drawn, tint);
    EXPECT_GT(count, 40) << name;
    EXPECT_TRUE(tinted) << name;
  }
  EXPECT_FALSE(Theme::hasSymbol("no.such.symbol"));
}

class FakeDesktop final : public Theme::DesktopPreferences {
 public:
  bool prefersDark() const override { return dark; }
  bool reduceMotion() const override { return still; }
  void set(bool isDark, bool isStill) {
    dark = isDark;
    still = isStill;
    Q_EMIT changed();
  }
  bool dark = false;
  bool still = false;
};

// Windows learn of a new palette from a posted event.
Appearance appearanceNow(const QWidget& window) {
  QCoreApplication::sendPostedEvents();
  return Theme::appearanceOf(window);
}

TEST(Appearance, FollowsTheChoiceAndTheDesktopInOpenWindows) {
  testing::ensureGuiApplication();
  FakeDesktop desktop;
  QWidget window;
  Theme::AppearanceFollower follower(&desktop, AppearanceChoice::system);
  EXPECT_EQ(appearanceNow(window), Appearance::light);
  desktop.set(true, true);
  EXPECT_EQ(appearanceNow(window), Appearance::dark);
  EXPECT_TRUE(Theme::reduceMotion());
  follower.setChoice(AppearanceChoice::light);
  EXPECT_EQ(appearanceNow(window), Appearance::light);
  desktop.set(true, false);
  EXPECT_EQ(appearanceNow(window), Appearance::light);
  EXPECT_FALSE(Theme::reduceMotion());
  follower.setChoice(AppearanceChoice::dark);
  desktop.set(false, false);
  EXPECT_EQ(appearanceNow(window), Appearance::dark);
  follower.setChoice(AppearanceChoice::system);
  EXPECT_EQ(appearanceNow(window), Appearance::light);
}

}  // namespace
}  // namespace brindlet
