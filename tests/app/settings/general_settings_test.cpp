// The settings window's pages and the General page's state over the application object.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "base/atomic_file.h"
#include "core/quick_run.h"
#include "core/settings/general_settings.h"
#include "core/settings/settings_tabs.h"
#include "linux/xdg_autostart.h"

namespace brindlet {
namespace {

class GeneralSettingsTest : public testing::AppFixture {
 protected:
  UserDefaults defaults{support / "defaults.json"};
  std::filesystem::path entry = support / "autostart" / "org.brindlet.Brindlet.desktop";
  XdgAutostart login{entry, "/usr/bin/brindlet"};
  std::vector<AppearanceChoice> applied;

  GeneralSettings make(AppModel& app) {
    return GeneralSettings(app, defaults, login,
                           {.applyAppearance = [this](AppearanceChoice choice) { applied.push_back(choice); },
                            .showFolder = {}});
  }
};

TEST_F(GeneralSettingsTest, TheStoredTabChoosesThePageGeneralFirst) {
  EXPECT_EQ(savedSettingsTab(defaults), SettingsTab::general);
  defaults.set(settingsTabKey, Value("plugins"));
  EXPECT_EQ(savedSettingsTab(defaults), SettingsTab::plugins);
  defaults.set(settingsTabKey, Value("Plugins"));
  EXPECT_EQ(savedSettingsTab(defaults), SettingsTab::general);
  saveSettingsTab(defaults, SettingsTab::permissions);
  EXPECT_EQ(defaults.stringValue(settingsTabKey), "permissions");
}

TEST_F(GeneralSettingsTest, FirstLaunchThenSwitchesAppearanceAndAClearedShortcutThatStaysCleared) {
  AppModel& app = start();
  GeneralSettings general = make(app);
  EXPECT_FALSE(general.launchAtLogin());
  EXPECT_TRUE(general.showTimerInMenuBar());
  EXPECT_TRUE(general.showSiteIcons());
  EXPECT_EQ(general.appearance(), AppearanceChoice::system);
  EXPECT_TRUE(general.quickRunShortcut().isDict());  // Control-Option-Space

  general.setShowSiteIcons(false);
  EXPECT_FALSE(defaults.boolValue("showSiteIcons", true));
  general.setAppearance(AppearanceChoice::dark);
  general.setAppearance(AppearanceChoice::system);
  EXPECT_EQ(defaults.stringValue("Appearance"), "system");
  EXPECT_EQ(applied, (std::vector<AppearanceChoice>{AppearanceChoice::dark, AppearanceChoice::system}));

  const int version = app.shortcuts().quickRunVersion();
  general.setQuickRunShortcut(Value());
  EXPECT_TRUE(general.quickRunShortcut().isNull());
  EXPECT_EQ(QuickRun::hotkey(defaults), std::nullopt);
  EXPECT_EQ(defaults.value(QuickRun::hotkeyKey), Value::dict({{"off", true}}));
  EXPECT_EQ(app.shortcuts().quickRunVersion(), version + 1);
  EXPECT_TRUE(make(app).quickRunShortcut().isNull());  // after a restart too
}

TEST_F(GeneralSettingsTest, OpeningAtLoginFollowsTheEntryAndAFailureShowsTheSystemsStateWithTheReason) {
  AppModel& app = start();
  GeneralSettings general = make(app);
  general.setLaunchAtLogin(true);
  EXPECT_TRUE(std::filesystem::exists(entry));
  EXPECT_TRUE(general.launchAtLogin());
  EXPECT_TRUE(make(app).launchAtLogin());  // read back from the file

  // The folder can't be written now: the switch shows what the file says, with the reason.
  std::filesystem::remove_all(support / "autostart");
  AtomicFile::write(support / "autostart", "in the way");
  general.setLaunchAtLogin(true);
  EXPECT_FALSE(general.launchAtLogin());
  ASSERT_TRUE(general.loginError());
  EXPECT_EQ(general.loginError()->rfind("Couldn't change this: ", 0), 0u);
  EXPECT_EQ(general.loginError()->back(), '.');

  std::filesystem::remove(support / "autostart");
  general.setLaunchAtLogin(true);
  EXPECT_TRUE(general.launchAtLogin());
  EXPECT_FALSE(general.loginError());
  general.setLaunchAtLogin(false);
  EXPECT_FALSE(std::filesystem::exists(entry));
}

}  // namespace
}  // namespace brindlet
