// The hub: the always-on sources it starts once, and the watchers configure() switches.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../fakes/fake_calendar.h"
#include "../fakes/fake_ports.h"
#include "engine/base/scoped_environment.h"
#include "engine/run/io_driver.h"
#include "bus/fake_bus.h"
#include "monitors/system_monitors.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using Needs = SystemMonitors::Needs;

// Builds the hub from fake ports and runs it on an executor that moves only when a test drains it.
// A test changes what a fake holds, calls the handler the hub registered there or fires the fake
// clock, and compares the emitted events as lines of text. start() turns on the always-on sources,
// while configure() switches the watchers and works without start(). Handlers are called only
// after a drain, so that the work queued by start() or configure() has been done.
class SystemMonitorsTest : public ::testing::Test {
 protected:
  SystemMonitorsTest() {
    // These values are in place before the hub exists, so they are what its first readings find:
    // later events name "Home" and 80 as the previous state.
    network->ssid = "Home";
    power->state = {false, 80};
    display->monitors = 1;
    // The fixture keeps its own pointers to the same fakes, so a test can change them after the
    // hub has taken the ports. The time is read through the lambda at each call, so moving the
    // fixture's `now` moves the hub's clock too.
    MonitorPorts ports{.apps = apps,
                       .session = session,
                       .wallClock = clock,
                       .network = network,
                       .power = power,
                       .mounts = mounts,
                       .display = display,
                       .appearance = appearance,
                       .folders = folders,
                       .screenshotFolders = screenshotFolders,
                       .frontWindow = front,
                       .accessibility = access,
                       .media = media,
                       .calendar = calendar,
                       .bus = bus,
                       .now = [this] { return now; }};
    hub = SystemMonitors::create(driver.io.get_executor(), std::move(ports),
                                 [this](TriggerEvent e) { events.push_back(std::move(e)); });
  }

  // The events since the last call, as "type payload" lines.
  std::vector<std::string> lines() {
    // Drains first, so that events still queued on the executor are included, then empties the
    // list, so that the next call returns only newer ones. An empty result therefore means that
    // nothing has happened since the last call.
    driver.drain();
    std::vector<std::string> all;
    for (const TriggerEvent& e : events) all.push_back(e.type() + " " + Value(e.payload()).jsonString());
    events.clear();
    return all;
  }

  // The hub reports local times. With UTC the expected "08:59" holds on a machine in any time
  // zone.
  testing::ScopedEnvironment zone{"TZ", "UTC"};
  std::shared_ptr<FakeBus> bus = std::make_shared<FakeBus>();
  testing::IoDriver driver;
  std::shared_ptr<testing::FakeAppActivity> apps = std::make_shared<testing::FakeAppActivity>();
  std::shared_ptr<testing::FakeSessionEvents> session =
      std::make_shared<testing::FakeSessionEvents>();
  std::shared_ptr<testing::FakeWallClockTimer> clock =
      std::make_shared<testing::FakeWallClockTimer>();
  std::shared_ptr<testing::FakeNetworkStatus> network =
      std::make_shared<testing::FakeNetworkStatus>();
  std::shared_ptr<testing::FakePowerSupply> power = std::make_shared<testing::FakePowerSupply>();
  std::shared_ptr<testing::FakeMountTable> mounts = std::make_shared<testing::FakeMountTable>();
  std::shared_ptr<testing::FakeDisplayServer> display =
      std::make_shared<testing::FakeDisplayServer>();
  std::shared_ptr<testing::FakeAppearance> appearance = std::make_shared<testing::FakeAppearance>();
  std::shared_ptr<testing::FakeFolderEvents> folders =
      std::make_shared<testing::FakeFolderEvents>();
  std::shared_ptr<testing::FakeFolderEvents> screenshotFolders =
      std::make_shared<testing::FakeFolderEvents>();
  std::shared_ptr<testing::FakeCalendar> calendar = std::make_shared<testing::FakeCalendar>();
  std::shared_ptr<testing::FakeFrontWindow> front = std::make_shared<testing::FakeFrontWindow>();
  std::shared_ptr<testing::FakeAccessibility> access =
      std::make_shared<testing::FakeAccessibility>();
  std::shared_ptr<testing::FakeMediaState> media = std::make_shared<testing::FakeMediaState>();
  Timestamp now = Timestamp(1'773'046'740s);  // 2026-03-09 08:59:00 UTC, a Monday
  std::vector<TriggerEvent> events;
  // Declared last and so released first, while `events` and the driver, which its callback and its
  // work use, still exist.
  std::shared_ptr<SystemMonitors> hub;
};

TEST_F(SystemMonitorsTest, StartingTwiceWatchesEachSourceOnce) {
  hub->start();
  hub->start();
  driver.drain();
  EXPECT_EQ(apps->handlers.size(), 1u);
  EXPECT_EQ(session->handlers.size(), 1u);
  EXPECT_EQ(network->wifi.size(), 1u);
  EXPECT_EQ(network->connection.size(), 1u);
  EXPECT_EQ(power->handlers.size(), 1u);
  EXPECT_EQ(mounts->handlers.size(), 1u);
  EXPECT_EQ(display->handlers.size(), 1u);
  EXPECT_EQ(appearance->handlers.size(), 1u);
  // One request from two starts. `now` lies exactly on 08:59:00, so the next whole minute is 60
  // seconds away.
  EXPECT_EQ(clock->requested, (std::vector{now + 60s}));
  EXPECT_TRUE(lines().empty());  // the first readings are baselines
}

TEST_F(SystemMonitorsTest, SourcesReportThroughEmit) {
  hub->start();
  driver.drain();
  apps->handlers(AppEvent{"launched", "Files", "org.gnome.Nautilus"});
  appearance->handlers(true);
  // The first connection announced is the baseline and gives no event. Only the change to "none"
  // appears below, as "offline".
  network->connection("wifi");
  network->connection("none");
  // One line in the format of Linux's mountinfo. The fifth field is the mount point, and its last
  // part becomes the name "Stick". The handler carries no data, so the hub has to read the table
  // again when it is called.
  mounts->table = "40 22 8:17 / /media/anna/Stick rw - vfat /dev/sdb1 rw\n";
  mounts->handlers();
  display->monitors = 2;
  // Both announcements arrive with two screens already present, yet the list below has a single
  // display event for the pair.
  display->handlers(DisplayChange::activeWindow);
  display->handlers(DisplayChange::monitors);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{
                R"(app {"appName":"Files","bundleID":"org.gnome.Nautilus","event":"launched"})",
                R"(appearance {"event":"dark"})",
                R"(network {"connection":"none","event":"offline"})",
                R"(volume {"event":"connected","name":"Stick","path":"/media/anna/Stick"})",
                R"(display {"count":2,"event":"connected"})"}));
}

// A portal with a KDE and a GTK backend announces each switch twice.
TEST_F(SystemMonitorsTest, TheAppearanceIsReportedOnlyWhenTheStyleChanges) {
  hub->start();
  driver.drain();
  appearance->handlers(false);  // light to light
  appearance->handlers(true);
  appearance->handlers(true);
  appearance->handlers(false);
  appearance->handlers(false);
  // Five announcements give two events: the first equals the style read at the start, and the
  // third and fifth repeat the one before them.
  EXPECT_EQ(lines(), (std::vector<std::string>{R"(appearance {"event":"dark"})", R"(appearance {"event":"light"})"}));
}

TEST_F(SystemMonitorsTest, AnAppearanceThatCouldNotBeReadAtTheStartIsSetByTheFirstAnnouncement) {
  // Without a style from the start there is nothing to compare with, so the first announcement is
  // reported even though it is light. The second one equals it and is dropped.
  appearance->dark = std::nullopt;
  hub->start();
  driver.drain();
  appearance->handlers(false);
  appearance->handlers(false);
  EXPECT_EQ(lines(), (std::vector<std::string>{R"(appearance {"event":"light"})"}));
}

TEST_F(SystemMonitorsTest, WakingChecksWiFiAndPowerAtOnce) {
  hub->start();
  driver.drain();
  network->ssid = "Office";
  power->state = {true, 81};
  // Changing the fakes reports nothing by itself; the wake makes the hub read them. The order
  // below is part of the expectation: the wake itself, then Wi-Fi, then battery and power. Both
  // Wi-Fi events name "Home" as the previous network, since they come from one comparison.
  session->handlers("wake");
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         R"(system {"event":"wake"})",
                         R"(wifi {"event":"disconnected","previousSSID":"Home","ssid":""})",
                         R"(wifi {"event":"connected","previousSSID":"Home","ssid":"Office"})",
                         R"(battery {"level":81,"previousLevel":80})",
                         R"(power {"batteryLevel":81,"event":"pluggedIn"})"}));
}

TEST_F(SystemMonitorsTest, TheMinuteClockTicksOnceAMinuteAndAimsAtTheNext) {
  hub->start();
  driver.drain();
  // A timer fires a little after the time it was set for. 08:59:00.3 still belongs to the minute
  // 08:59, and the next aim is 09:00:00, not 60 seconds from here.
  now += 300ms;
  clock->fire();
  EXPECT_EQ(lines(),
            (std::vector<std::string>{
                R"(time {"date":"2026-03-09","time":"08:59","weekday":2})",
                R"(interval {"date":"2026-03-09","time":"08:59","weekday":2})"}));
  clock->fire();  // the clock was set, still within the minute
  EXPECT_TRUE(lines().empty());
  // The clock is set again after each firing, also after one that reported nothing. Otherwise the
  // ticks would end there.
  EXPECT_EQ(clock->requested.back(), Timestamp(1'773'046'800s));
}

TEST_F(SystemMonitorsTest, WatchersRunBeforeStartAndFileChangesBecomeFileEvents) {
  testing::TempDir dir;
  hub->configure(Needs{.watchedPaths = {dir.path().string()}, .frontWindow = true});
  driver.drain();
  ASSERT_EQ(folders->folders.size(), 1u);
  // The file really exists on disk before the handler names it, as it would when a folder watch
  // reports a new file.
  std::ofstream(dir / "new.txt") << "x";
  // The file lies directly in the watched folder, so the event has depth 0 and the same path as
  // `folder` and `watched`.
  folders->handler((dir / "new.txt").string(), true);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         R"(file {"depth":0,"event":"added","folder":")" + dir.path().string() +
                         R"(","name":"new.txt","path":")" + (dir / "new.txt").string() +
                         R"(","watched":")" + dir.path().string() + R"("})"}));
  EXPECT_TRUE(apps->handlers.size() == 0);  // the always-on sources wait for start()
}

TEST_F(SystemMonitorsTest, AnEmptyNeedWatchesNothing) {
  hub->configure(Needs{});
  hub->configure(Needs{});
  driver.drain();
  // Not even an empty list is handed to the folder port while nothing is needed and nothing was
  // watched before.
  EXPECT_EQ(folders->calls, 0);
  EXPECT_TRUE(lines().empty());
}

TEST_F(SystemMonitorsTest, NotificationNamesAreTrimmedOfSpacesAndTabsOnly) {
  // Five entries come down to three names. The first loses its space and tab and then equals the
  // second, and the third is empty once trimmed and is left out. Upper and lower case differ, and
  // the line break stays part of the last name.
  hub->configure(Needs{.notificationNames = {" backup.done\t", "backup.done", "\t ", "Backup.done",
                                             "backup.done\n"}});
  driver.drain();
  // Each name is posted once, so a name listened to twice would show as a repeated line. The empty
  // name is posted as well and must bring nothing.
  for (const char* name : {"backup.done", "Backup.done", "backup.done\n", ""}) {
    bus->post(name, std::string("from ") + name);
  }
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         R"(notification {"notification":"backup.done","object":"from backup.done"})",
                         R"(notification {"notification":"Backup.done","object":"from Backup.done"})",
                         "notification {\"notification\":\"backup.done\\n\",\"object\":\"from "
                         "backup.done\\n\"}"}));
}

TEST_F(SystemMonitorsTest, RemovingTheLastNotificationNameStopsListening) {
  hub->configure(Needs{.notificationNames = {"a", "b"}});
  // A new set replaces the old one: "a" is dropped while "b" goes on being heard.
  hub->configure(Needs{.notificationNames = {"b"}});
  driver.drain();
  bus->post("a", "");
  bus->post("b", "");
  EXPECT_EQ(lines(), (std::vector<std::string>{R"(notification {"notification":"b","object":""})"}));
  hub->configure(Needs{});
  driver.drain();
  bus->post("b", "");
  EXPECT_TRUE(lines().empty());
}

TEST_F(SystemMonitorsTest, TheMailProblemIsSaidOnceWhenTheNeedFirstTurnsOnAndTheCalendarIsLeftAlone) {
  std::vector<std::string> problems;
  hub->setOnProblem([&](std::string text) { problems.push_back(std::move(text)); });
  hub->configure(Needs{});
  // The need goes off, on, on, off and on again. The message comes at the first switch to on and
  // is not repeated, neither while the need stays on nor when it returns.
  hub->configure(Needs{.mail = true});
  hub->configure(Needs{.mail = true});
  hub->configure(Needs{});
  hub->configure(Needs{.mail = true});
  driver.drain();
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "Brindlet has no mail app it can ask for new messages on this computer, "
                          "so \u201CNew Mail\u201D triggers won't start."}));
  EXPECT_EQ(calendar->requests, 0) << "mail isn't read from the calendar store";
}

TEST_F(SystemMonitorsTest, TheCalendarIsAskedAtConfigurationAndTicksWithTheMinuteClock) {
  // Starts at 09:09, ten minutes after the fixture's 08:59. Calendar, link and location are left
  // unset and appear in the event as empty strings.
  calendar->stored.push_back({.identifier = "a", .title = "Standup", .start = now + 10min});
  hub->configure(Needs{.calendarEvents = true});
  driver.drain();
  EXPECT_EQ(calendar->requests, 1);
  // The event has been fetched by now but isn't reported yet. That waits for a tick of the minute
  // clock, which runs only after start().
  EXPECT_TRUE(lines().empty());
  hub->start();
  driver.drain();
  clock->fire();
  const std::vector<std::string> got = lines();
  // The tick gives "time" and "interval" first, so the calendar event is the third line.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2],
            R"(calendarEvent {"calendar":"","date":"2026-03-09","link":"","location":"",)"
            R"("minutesUntil":10,"start":"2026-03-09 09:09","time":"09:09","title":"Standup"})");
}

TEST_F(SystemMonitorsTest, TheScreenshotWatcherStartsWhenFirstNeededAndStopsWhenNot) {
  testing::ScopedEnvironment home("HOME", "/home/anna");
  // Points at a folder that doesn't exist, so that settings on the machine running the test can't
  // change which folder is watched.
  testing::ScopedEnvironment config("XDG_CONFIG_HOME", "/nonexistent");
  hub->configure(Needs{});
  driver.drain();
  EXPECT_EQ(screenshotFolders->calls, 0);
  hub->configure(Needs{.screenshots = true});
  driver.drain();
  // No /home/anna here: its making is waited for in the nearest folder above that exists.
  EXPECT_EQ(screenshotFolders->folders, (std::vector<WatchedFolder>{{"/home"}}));
  hub->configure(Needs{});
  driver.drain();
  EXPECT_TRUE(screenshotFolders->folders.empty());
  // One call to watch and one to stop. The configure() with no needs at the beginning made none.
  EXPECT_EQ(screenshotFolders->calls, 2);
}

}  // namespace
}  // namespace brindlet
