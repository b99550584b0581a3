// The settings window's pages and the General page's state over the application object.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/held_write.h"
#include "base/app_info.h"
#include "base/atomic_file.h"
#include "core/application/topics/quick_run.h"
#include "core/settings/general_settings.h"
#include "core/settings/settings_tabs.h"
#include "linux/xdg_autostart.h"

namespace brindlet {
namespace {

class GeneralSettingsTest : public testing::AppFixture {
 protected:
  // The login item is read and written on the saver's thread: done before the item goes.
  ~GeneralSettingsTest() override {
    // This can't be left to the base class: its destructor runs after this class's members, the
    // login item among them, are already destroyed. The saver can be null, so it is checked first.
    if (saver) flushSaves();
  }

  UserDefaults defaults{support / "defaults.json"};
  // Declared before the login item, which is built from it: members are initialised in the order
  // of their declaration.
  std::filesystem::path entry = support / "autostart" / "org.brindlet.Brindlet.desktop";
  XdgAutostart login{entry, "/usr/bin/brindlet"};
  std::vector<AppearanceChoice> applied;

  // Each call builds a new state object over the same defaults and login item, so a second call
  // shows what a restart would read back. The folder callback is left empty, so a test that opens
  // the data folder has to build its own object.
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
  // Stored names match by exact case, so "Plugins" is unknown and falls back to General, as a
  // missing value does.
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
  // The fallback is true, so a value that was never stored would fail here; only a stored false
  // passes.
  EXPECT_FALSE(defaults.boolValue("showSiteIcons", true));
  general.setAppearance(AppearanceChoice::dark);
  general.setAppearance(AppearanceChoice::system);
  EXPECT_EQ(defaults.stringValue("Appearance"), "system");
  EXPECT_EQ(applied, (std::vector<AppearanceChoice>{AppearanceChoice::dark, AppearanceChoice::system}));

  // Taken before the change, so the check below asks for exactly one step up, whatever number the
  // application started from.
  const int version = app.shortcuts().quickRunVersion();
  general.setQuickRunShortcut(Value());
  EXPECT_TRUE(general.quickRunShortcut().isNull());
  EXPECT_EQ(QuickRun::hotkey(defaults), std::nullopt);
  // Clearing stores an explicit "off" instead of removing the value. A missing value means the
  // default shortcut, as on the first launch above, so a removal would bring that shortcut back at
  // the next start.
  EXPECT_EQ(defaults.value(QuickRun::hotkeyKey), Value::dict({{"off", true}}));
  EXPECT_EQ(app.shortcuts().quickRunVersion(), version + 1);
  EXPECT_TRUE(make(app).quickRunShortcut().isNull());  // after a restart too
}

// The macros folder is made on the saver's thread, after the writes asked for before, and then
// shown.
TEST_F(GeneralSettingsTest, TheDataFolderIsMadeByTheSaverThenShown) {
  const testing::HeldWrite settings(files().defaults);
  writer = settings.writer();
  AppModel& app = start();
  std::vector<std::filesystem::path> shown;
  GeneralSettings general(app, defaults, login,
                          {.applyAppearance = {}, .showFolder = [&](const std::filesystem::path& folder) {
                             shown.push_back(folder);
                           }});
  // Any changed setting would do: its write is what the saver gets stuck on. The wait after it
  // makes sure the saver is already held when the folder is asked for.
  app.questions().setShowStepDetails(true);
  ASSERT_TRUE(until([&] { return settings.isHeld(); }));
  general.showDataFolder();
  // Gives a folder shown too early its chance to appear; without this the empty list would prove
  // nothing.
  runQueuedWork();
  EXPECT_TRUE(shown.empty()) << "shown once the saver has made it";
  settings.release();
  ASSERT_TRUE(until([&] { return !shown.empty(); }));
  EXPECT_EQ(shown, std::vector<std::filesystem::path>{AppInfo::macrosDirectory()});
  EXPECT_TRUE(std::filesystem::is_directory(AppInfo::macrosDirectory()));
}

// The entry is read and written on the saver's thread; each answer comes back announced.
TEST_F(GeneralSettingsTest, OpeningAtLoginFollowsTheEntryAndAFailureShowsTheSystemsStateWithTheReason) {
  AppModel& app = start();
  GeneralSettings general = make(app);
  int answers = 0;
  QObject::connect(&general.loginItem(), &LoginItemState::changed, [&] { ++answers; });
  // The total is never reset, so each wait below names the next number: the first switch gives 1
  // and the last gives 4.
  const auto answered = [&](int count) { return until([&] { return answers == count; }); };
  general.setLaunchAtLogin(true);
  EXPECT_TRUE(general.launchAtLogin()) << "shown switched at once";
  ASSERT_TRUE(answered(1));
  EXPECT_TRUE(std::filesystem::exists(entry));
  EXPECT_TRUE(general.launchAtLogin());
  GeneralSettings again = make(app);
  // The counter listens to the first object's login item only, so this waits on the second one's
  // value instead.
  EXPECT_TRUE(until([&] { return again.launchAtLogin(); }));  // read back from the file

  // The folder can't be written now: the switch shows what the file says, with the reason.
  std::filesystem::remove_all(support / "autostart");
  // A plain file now has the folder's name, so the entry can't be created beneath it. This stops
  // even root, which a change of permissions would not.
  AtomicFile::write(support / "autostart", "in the way");
  general.setLaunchAtLogin(true);
  ASSERT_TRUE(answered(2));
  EXPECT_FALSE(general.launchAtLogin());
  ASSERT_TRUE(general.loginError());
  // Only the opening words and the final full stop are compared, since the reason between them
  // comes from the system.
  EXPECT_EQ(general.loginError()->rfind("Couldn't change this: ", 0), 0u);
  EXPECT_EQ(general.loginError()->back(), '.');

  std::filesystem::remove(support / "autostart");
  // The same request works once the obstacle is gone, and its success also clears the error left
  // by the failed try.
  general.setLaunchAtLogin(true);
  ASSERT_TRUE(answered(3));
  EXPECT_TRUE(general.launchAtLogin());
  EXPECT_FALSE(general.loginError());
  general.setLaunchAtLogin(false);
  ASSERT_TRUE(answered(4));
  EXPECT_FALSE(std::filesystem::exists(entry));
}

// While the saver is held, the entry waits to be written: the Qt thread doesn't.
TEST_F(GeneralSettingsTest, TheLoginEntryIsWrittenByTheSaver) {
  const testing::HeldWrite settings(files().defaults);
  writer = settings.writer();
  AppModel& app = start();
  GeneralSettings general = make(app);
  // This write occupies the saver first, so the login entry asked for next has to queue behind it.
  app.questions().setShowStepDetails(true);
  ASSERT_TRUE(until([&] { return settings.isHeld(); }));
  general.setLaunchAtLogin(true);
  runQueuedWork();
  EXPECT_FALSE(std::filesystem::exists(entry));
  settings.release();
  EXPECT_TRUE(until([&] { return std::filesystem::exists(entry); }));
}

}  // namespace
}  // namespace brindlet
