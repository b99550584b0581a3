// The settings window's frame and its General page, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/app_fixture.h"
#include "core/settings/general_settings.h"
#include "gui/gui_application.h"
#include "gui/settings/settings_window.h"
#include "linux/xdg_autostart.h"

namespace brindlet {
namespace {

// Opens the settings window over a defaults file in the test's support folder and checks three
// things: which page it opens on and stores, which keys close it, and how the General page's
// controls reach the login entry, the defaults and the appearance callback. Controls are found by
// object name and clicked as a person would. The login entry's file changes some time after a
// click, so it is polled with until().
class SettingsWindowTest : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
  UserDefaults defaults{support / "defaults.json"};
};

TEST_F(SettingsWindowTest, OpensOnTheStoredPageAndKeepsThePagePicked) {
  // Pages are stored by object name, not by index, so the value is the word "plugins".
  defaults.set(settingsTabKey, Value("plugins"));
  SettingsWindow window(defaults, {});
  EXPECT_EQ(window.tabs().count(), 4);
  EXPECT_EQ(window.tabs().tabText(0), QStringLiteral("General"));
  EXPECT_EQ(window.tabs().currentWidget()->objectName(), QStringLiteral("plugins"));
  window.tabs().setCurrentIndex(1);
  EXPECT_EQ(defaults.stringValue(settingsTabKey), "accounts");
  defaults.set(settingsTabKey, Value("permissions"));
  // Rereads the stored name for a window that already exists; "permissions" is the last of the
  // four pages, index 3.
  window.showStoredTab();
  EXPECT_EQ(window.tabs().currentIndex(), 3);
}

TEST_F(SettingsWindowTest, EscapeAndCtrlWCloseIt) {
  SettingsWindow window(defaults, {});
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+W"))}) {
    SCOPED_TRACE(keys.toString().toStdString());
    // The previous pass closed the window, so each pass shows the same one again. It must be
    // active before the keys are sent, since shortcuts go to the active window.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, keys);
    EXPECT_TRUE(until([&] { return !window.isVisible(); }));
  }
}

TEST_F(SettingsWindowTest, TheGeneralPageSwitchesOpeningAtLoginAndTheAppearance) {
  AppModel& app = start();
  // Lies under the support folder, so the login entry of whoever runs the tests is not touched.
  const auto entry = support / "autostart" / "org.brindlet.Brindlet.desktop";
  XdgAutostart login(entry, "/usr/bin/brindlet");
  std::vector<AppearanceChoice> applied;
  GeneralSettings general(app, defaults, login,
                          {.applyAppearance = [&](AppearanceChoice choice) { applied.push_back(choice); }, .showFolder = {}});
  // The window is handed a pointer to general, which is declared earlier and so outlives it.
  SettingsWindow window(defaults, {.general = &general, .model = nullptr, .tools = {}, .artwork = {}});
  window.show();
  auto* openAtLogin = window.findChild<QCheckBox*>(QStringLiteral("openAtLogin"));
  ASSERT_NE(openAtLogin, nullptr);
  EXPECT_EQ(openAtLogin->text(), QStringLiteral("Open Brindlet at login"));
  openAtLogin->click();
  EXPECT_TRUE(until([&] { return std::filesystem::exists(entry); }));
  openAtLogin->click();
  EXPECT_TRUE(until([&] { return !std::filesystem::exists(entry); }));
  // Switched on elsewhere while the window was closed: shown when it opens again (after the
  // last switch's answer has come back).
  flushSaves();
  testing::runPostedEvents();
  // Goes straight to the login entry, past the page, so the checkbox can learn of it only by
  // reading the entry again when the window shows.
  login.setEnabled(true);
  window.hide();
  window.show();
  EXPECT_TRUE(until([&] { return openAtLogin->isChecked(); }));

  // Buttons and the version say what they show; their rows' labels describe them.
  const auto spoken = [&](const char* name) {
    // Joins name and description with a bar, so one comparison covers both, as in "Send Feedback…
    // | Ideas, problems and questions".
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(window.findChild<QWidget*>(name));
    return element->text(QAccessible::Name) + " | " + element->text(QAccessible::Description);
  };
  EXPECT_EQ(spoken("sendFeedback"), QStringLiteral("Send Feedback\u2026 | Ideas, problems and questions"));
  EXPECT_EQ(spoken("showDataFolder"), QStringLiteral("Show in File Manager | Macros are stored as JSON files"));
  EXPECT_EQ(spoken("currentVersion"),
            window.findChild<QLabel*>(QStringLiteral("currentVersion"))->text() + QStringLiteral(" | Version"));

  auto* dark = window.findChild<QPushButton*>(QStringLiteral("appearance-dark"));
  EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("appearance-system"))->isChecked());
  // One click has to do both: store "dark" and call applyAppearance. Comparing the whole vector
  // proves it was called exactly once.
  dark->click();
  EXPECT_EQ(defaults.stringValue("Appearance"), "dark");
  EXPECT_EQ(applied, std::vector<AppearanceChoice>{AppearanceChoice::dark});
}

}  // namespace
}  // namespace brindlet
