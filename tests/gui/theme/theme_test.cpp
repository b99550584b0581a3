// The theme on screen: the two palettes, the symbols every built-in name draws, and the
// appearance that follows the person's choice and the desktop's colour scheme.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "actions/system_items.h"
#include "core/extras/onboarding_draft.h"
#include "core/settings/permission_texts.h"
#include "core/settings/settings_tabs.h"
#include "core/theme/style_symbols.h"
#include "gui/kit/run_status_icon.h"
#include "gui/theme/appearance.h"
#include "gui/theme/appearance_follower.h"
#include "gui/theme/colors.h"
#include "gui/theme/symbols.h"
#include "permissions/permission.h"
#include "templates/macro_template.h"
#include "templates/samples.h"
#include "gui/fake_desktop.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

using Theme::Appearance;

TEST(ThemeColors, BrandHasItsTwoFixedFormsAndEveryColourTwoForms) {
  // Only the brand colour is pinned to exact values. The loop below asks no more of a palette
  // entry than that its two forms differ, so a shade can be adjusted without touching this test.
  EXPECT_EQ(Theme::color(Theme::ThemeColor::brand, Appearance::light), QColor(0x6D, 0x4A, 0xFF));
  EXPECT_EQ(Theme::color(Theme::ThemeColor::brand, Appearance::dark), QColor(0x8F, 0x7B, 0xFF));
  for (const auto& entry : Theme::palette()) {
    EXPECT_NE(Theme::color(entry.color, Appearance::light), Theme::color(entry.color, Appearance::dark)) << entry.name;
  }
}

TEST(ThemeColors, AWidgetsAppearanceIsReadFromItsPalette) {
  testing::ensureGuiApplication();
  QWidget widget;
  // The palette is set on the widget itself, not on the application. Both appearances take a turn,
  // so an answer stuck at either one fails a pass.
  for (const auto appearance : {Appearance::dark, Appearance::light}) {
    widget.setPalette(Theme::palette(appearance));
    EXPECT_EQ(Theme::appearanceOf(widget), appearance);
  }
}

// Walks the JSON depth first and adds to the caller's set, so one set can gather several files.
// From {"icon": "link", "steps": [{"icon": "timer"}]} it takes "link" and "timer".
void collectIcons(const nlohmann::json& json, std::set<std::string>& icons) {
  if (json.is_object()) {
    for (const auto& [key, value] : json.items()) {
      if (key == "icon" && value.is_string()) icons.insert(value.get<std::string>());
      // Every value is descended into, whatever its key, since icons may sit at any depth. A
      // string or number is neither object nor array, so the recursion ends there.
      collectIcons(value, icons);
    }
  } else if (json.is_array()) {
    for (const auto& value : json) collectIcons(value, icons);
  }
}

// Every symbol name the program stores or draws: the catalogue's, the plugins', the gallery's
// templates and the sample macros, the first-run guide's, the settings', and the names the
// views draw themselves.
std::set<std::string> namesTheProgramUses() {
  // A set, because the sources below overlap: a name used in several places is checked once.
  std::set<std::string> names(Theme::styleSymbols.begin(), Theme::styleSymbols.end());
  // Only the descriptors' icons are read from this registry; no action, trigger or condition is
  // run.
  const Registry registry = SystemItems::withSystem(nullptr);
  for (const auto& item : registry.actions()) names.insert(item.descriptor.icon);
  for (const auto& item : registry.triggers()) names.insert(item.descriptor.icon);
  for (const auto& item : registry.conditions()) names.insert(item.descriptor.icon);
  // Reads the plugin files from the build folder, so they have to be there before the test runs: a
  // missing folder makes the iterator throw. Subfolders aren't entered.
  for (const auto& file : std::filesystem::directory_iterator(BRINDLET_BINARY_DIR "/share/brindlet/plugins")) {
    std::ifstream in(file.path());
    // Parsing throws on anything that isn't JSON, an empty or unreadable file included, so a
    // broken plugin file fails the test instead of being passed over.
    collectIcons(nlohmann::json::parse(in), names);
  }
  for (const MacroTemplate& made : MacroTemplate::all()) {
    names.insert(made.icon);
    // The template and the macro it builds each have an icon field, and the two may differ, so
    // both are taken.
    names.insert(made.build().icon);
  }
  names.insert(Samples::hello().icon);
  names.insert(Samples::diskSpace().icon);
  for (const auto action : OnboardingDraft::allActions()) names.insert(std::string(OnboardingDraft::choice(action).icon));
  for (const auto start : OnboardingDraft::allStarts()) names.insert(std::string(OnboardingDraft::choice(start).icon));
  for (const auto& tab : settingsTabs) names.insert(std::string(tab.symbol));
  // This list and the two after it are written by hand: a new permission, status or run status is
  // covered only once it's added here. The arguments to automation and unknown merely let the
  // value be made; just the symbol is read.
  for (const Permission& permission : {Permission::accessibility(), Permission::inputMonitoring(),
                                       Permission::calendars(), Permission::location(), Permission::notifications(),
                                       Permission::automation("org.example.App", "Example")}) {
    names.insert(permission.icon());
  }
  for (const auto& status : {Permission::Status::granted(), Permission::Status::denied(),
                             Permission::Status::notAsked(), Permission::Status::unknown("why")}) {
    names.insert(PermissionTexts::present(status).symbol);
  }
  for (const RunStatus status : {RunStatus::running, RunStatus::success, RunStatus::failed, RunStatus::cancelled,
                                 RunStatus::skipped, RunStatus::dropped, RunStatus::rateLimited, RunStatus::held}) {
    names.insert(std::string(RunStatusIcon::symbol(status)));
  }
  // Drawn by the views themselves: the kit's controls, the editor, the main window and the
  // review, the settings pages, the first-run guide, the editor tip and the other extras, the
  // card of an item the catalogue doesn't know, and the preview's sample plugin.
  for (const char* name :
       {"exclamationmark.triangle.fill", "line.3.horizontal", "ellipsis", "chevron.right", "chevron.down",
        "questionmark.circle", "plus.circle.fill", "checkmark.circle.fill", "circle", "xmark.circle.fill", "plus",
        "curlybraces", "location.fill", "play.fill", "stop.fill", "menubar.rectangle", "pencil", "wand.and.stars",
        "forward.frame.fill", "moon.zzz.fill", "sidebar.trailing", "minus.circle.fill", "arrow.triangle.branch",
        "terminal.fill", "pencil.circle.fill", "globe", "exclamationmark.shield.fill", "checkmark.shield.fill",
        "exclamationmark.circle.fill", "pin.fill", "timer", "list.bullet.rectangle", "trash",
        "bubble.left.and.text.bubble.right", "arrow.down.circle.fill", "pause.circle.fill", "gearshape",
        "creditcard", "creditcard.fill", "arrow.clockwise", "lock.fill", "wifi.exclamationmark", "checkmark", "link",
        "hand.raised.fill", "bolt.fill", "clock.fill", "slider.horizontal.3", "square.grid.2x2.fill",
        "lightbulb.fill", "xmark", "app.badge", "questionmark"}) {
    // A name already gathered above merges with it, so the list may repeat one. A symbol that a
    // view starts to draw by itself has to be added to the list to be checked.
    names.insert(name);
  }
  names.erase("");
  return names;
}

// How many pixels are drawn, and whether all of them are in the tint.
std::pair<int, bool> inked(const QPixmap& pixmap, const QColor& tint) {
  // In ARGB32 the colour isn't multiplied by the alpha, so a half-transparent edge pixel can be
  // compared with the tint directly.
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  bool tinted = true;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Fainter pixels don't count as ink, and their colour is too coarse to judge: one step of a
      // premultiplied channel is worth 255 / 128, about 2 levels, at alpha 128, but about 8 at
      // alpha 32.
      if (pixel.alpha() < 128) continue;
      ++count;
      // A channel may be off by 2 at most: for a red of 255, 253 still passes and 252 doesn't. One
      // pixel outside that makes the answer false for good.
      tinted = tinted && std::abs(pixel.red() - tint.red()) < 3 && std::abs(pixel.blue() - tint.blue()) < 3;
    }
  }
  // With nothing drawn the flag is still true, so a caller has to check the count as well.
  return {count, tinted};
}

// Compares pixel by pixel, and pictures of different sizes are never equal: it says something only
// about two drawn at the same size, ratio and tint.
bool drawsTheSame(const QPixmap& one, const QPixmap& other) { return one.toImage() == other.toImage(); }

// Stricter than inked: a single pixel with any alpha at all makes the picture not blank. A null
// pixmap has no pixels and so is blank.
bool blank(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return false;
    }
  }
  return true;
}

TEST(ThemeSymbols, TheTableIsFoundWhole) {
  // A name is found by a binary search: in a table out of order, these were missed.
  for (const char* name : {"pencil", "pencil.circle.fill", "accessibility", "xmark", "xmark.app"}) {
    // Two of the names begin with another whole name, "pencil.circle.fill" and "xmark.app": the
    // shorter has to sort before the longer for both to be found.
    EXPECT_TRUE(Theme::hasSymbol(name)) << name;
  }
}

TEST(ThemeSymbols, EveryNameTheProgramUsesHasAPictureOfItsOwn) {
  testing::ensureGuiApplication();
  const QColor tint(0, 0, 0);
  // What an unknown name draws. It needs the same tint, size and ratio as the pictures below;
  // otherwise each of them would differ from it anyway and the comparison would prove nothing.
  const QPixmap placeholder = Theme::symbol("no.such.symbol", tint, 16, 2);
  for (const std::string& name : namesTheProgramUses()) {
    EXPECT_TRUE(Theme::hasSymbol(name)) << name;
    const QPixmap drawn = Theme::symbol(name, tint, 16, 2);
    // Checked apart from the placeholder, because an empty picture differs from the placeholder
    // too and would pass the next line.
    EXPECT_FALSE(blank(drawn)) << name;
    EXPECT_FALSE(drawsTheSame(drawn, placeholder)) << name;
  }
}

TEST(ThemeSymbols, DrawsKnownAndUnknownNamesInTheTintAtTheDeviceRatio) {
  testing::ensureGuiApplication();
  // Red and blue are far apart and neither matches black, so a symbol left untinted or drawn with
  // swapped channels is noticed.
  const QColor tint(255, 0, 128);
  for (const char* name : {"bolt.fill", "no.such.symbol", ""}) {
    const QPixmap drawn = Theme::symbol(name, tint, 16, 2);
    // 16 points at a ratio of 2 make 32 device pixels a side, and the pixmap has to carry the
    // ratio so that it's still laid out as 16.
    EXPECT_EQ(drawn.size(), QSize(32, 32)) << name;
    EXPECT_EQ(drawn.deviceIndependentSize(), QSizeF(16, 16)) << name;
    const auto [count, tinted] = inked(drawn, tint);
    // Over 40 of the 32 x 32 = 1024 pixels, about 4%: enough to rule out a stray dot, low enough
    // for a thin outline.
    EXPECT_GT(count, 40) << name;
    EXPECT_TRUE(tinted) << name;
  }
  EXPECT_FALSE(Theme::hasSymbol("no.such.symbol"));
}

// Windows learn of a new palette from a posted event.
Appearance appearanceNow(const QWidget& window) {
  // Delivers the queued events at once, without an event loop. Skipping it would let an
  // expectation read the palette from before the change.
  QCoreApplication::sendPostedEvents();
  return Theme::appearanceOf(window);
}

TEST(Appearance, FollowsTheChoiceAndTheDesktopInOpenWindows) {
  testing::ensureGuiApplication();
  testing::FakeDesktop desktop;
  QWidget window;
  // Made after the window, so the changes below have to reach a window that's already open. It's
  // also destroyed before the desktop it was given.
  Theme::AppearanceFollower follower(&desktop, AppearanceChoice::system);
  EXPECT_EQ(appearanceNow(window), Appearance::light);
  // The first argument is the dark scheme, the second the wish for less motion.
  desktop.set(true, true);
  EXPECT_EQ(appearanceNow(window), Appearance::dark);
  EXPECT_TRUE(Theme::reduceMotion());
  // The desktop is still dark here, so light can only come from the choice.
  follower.setChoice(AppearanceChoice::light);
  EXPECT_EQ(appearanceNow(window), Appearance::light);
  // The choice fixes the appearance alone: reduced motion goes on following the desktop.
  desktop.set(true, false);
  EXPECT_EQ(appearanceNow(window), Appearance::light);
  EXPECT_FALSE(Theme::reduceMotion());
  follower.setChoice(AppearanceChoice::dark);
  desktop.set(false, false);
  EXPECT_EQ(appearanceNow(window), Appearance::dark);
  // The desktop turned light while the choice was dark. Going back to system has to take up that
  // present state, not the dark one it last followed.
  follower.setChoice(AppearanceChoice::system);
  EXPECT_EQ(appearanceNow(window), Appearance::light);
}

}  // namespace
}  // namespace brindlet
