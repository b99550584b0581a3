// The permissions the macros need as the application publishes them, and the monitors'
// problems reaching the person.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "system/fakes/fake_calendar.h"
#include "system/fakes/fake_desktop_settings.h"
#include "system/fakes/fake_location.h"
#include "system/fakes/fake_ports.h"

namespace brindlet {
namespace {

using testing::AppFixture;
using Case = Permission::Status::Case;

// Drives the application object with fake accessibility, location, calendar and settings, and
// checks the permission statuses it publishes. A test puts the fakes in a state, calls start(),
// hands over macros whose trigger types decide which permissions are needed, then waits with
// until(), because statuses arrive after the call that caused them. The fixture's permissions and
// monitors share one accessibility fake, so a single switch affects both. Services are wired
// through moreServices, which has to be set before start().
Macro macroWithTriggers(std::string name, std::vector<std::string> triggerTypes, bool enabled = true) {
  Macro macro;
  macro.name = std::move(name);
  macro.isEnabled = enabled;
  // The list is taken by value, so its strings can be moved out. Each trigger gets a type and
  // nothing else, and its other fields keep their defaults.
  for (std::string& type : triggerTypes) macro.triggers.push_back({.type = std::move(type)});
  return macro;
}

class PermissionState : public AppFixture {
 protected:
  PermissionState() {
    // Set in the constructor so that each test's start() finds it. A test can still wrap or
    // replace it before starting, as the calendar store test does.
    moreServices = [this](ApplicationServices& services, const ApplicationCallbacks& callbacks,
                          asio::any_io_executor executor) {
      // No calendar port is given here. The calendars status therefore stays unknown in these
      // tests, and requests on the calendar fake come from the monitors alone.
      services.permissions = std::make_shared<Permissions>(
          PermissionPorts{.accessibility = accessibility, .location = location, .settings = settings});
      services.monitors = SystemMonitors::create(
          executor,
          MonitorPorts{.frontWindow = std::make_shared<testing::FakeFrontWindow>(),
                       .accessibility = accessibility,
                       .calendar = calendar,
                       .now = [] { return std::chrono::system_clock::now(); }},
          callbacks.monitorEvent);
      // Without this hookup the monitors' problems would not reach the session's load errors,
      // which the last test reads.
      services.monitors->setOnProblem(callbacks.monitorProblem);
    };
  }

  // Empty means that no status is published for the permission, which differs from a published
  // Case::unknown. It reads the model, so start() must come first.
  std::optional<Case> statusOf(const Permission& permission) {
    const auto found = model->permissions().status().find(permission);
    if (found == model->permissions().status().end()) return std::nullopt;
    return found->second.kase();
  }

  // The fakes are shared with the services, so a test can change them or read their counters while
  // the application runs.
  std::shared_ptr<testing::FakeAccessibility> accessibility = std::make_shared<testing::FakeAccessibility>();
  std::shared_ptr<testing::FakeLocation> location = std::make_shared<testing::FakeLocation>();
  std::shared_ptr<testing::FakeCalendar> calendar = std::make_shared<testing::FakeCalendar>();
  std::shared_ptr<testing::FakeDesktopSettings> settings = std::make_shared<testing::FakeDesktopSettings>();
};

TEST_F(PermissionState, AskingWithoutSettingsToOpenSaysWhatToDoUntilTheyOpen) {
  settings->installed = false;
  AppModel& app = start();
  app.permissions().request(Permission::location());
  ASSERT_TRUE(until([&] { return app.permissions().advice(Permission::location()).has_value(); }));
  EXPECT_NE(app.permissions().advice(Permission::location())->find("\u201cLocation\u201d"), std::string::npos);
  // Advice is kept for each permission separately: a failed request for location leaves
  // notifications without any.
  EXPECT_EQ(app.permissions().advice(Permission::notifications()), std::nullopt);
  settings->installed = true;
  app.permissions().request(Permission::location());
  EXPECT_TRUE(until([&] { return !app.permissions().advice(Permission::location()).has_value(); }));
  // Both requests are recorded, the one that could not open the settings as well as the one that
  // did.
  EXPECT_EQ(settings->opened.size(), 2u);
}

TEST_F(PermissionState, NeededPermissionsAreReadAndCountedAsTheViewsShowThem) {
  // Set before the start, so that the first read already finds accessibility and location denied.
  accessibility->granted = false;
  location->accuracy = 0;
  AppModel& app = start();
  app.setMacros({macroWithTriggers("Windows", {"window", "location"}), macroWithTriggers("Invites", {"calendarInvite"}),
                 macroWithTriggers("Off", {"location"}, false), macroWithTriggers("Plain", {"hotkey"})});
  // Three statuses: accessibility and location for "Windows", calendars for "Invites". "Off" adds
  // no new one and "Plain" needs none.
  ASSERT_TRUE(until([&] { return app.permissions().status().size() == 3; }));
  EXPECT_EQ(statusOf(Permission::accessibility()), Case::denied);
  EXPECT_EQ(statusOf(Permission::location()), Case::denied);
  EXPECT_EQ(statusOf(Permission::calendars()), Case::unknown);
  // Those no macro needs are read only while a view shows them.
  EXPECT_EQ(statusOf(Permission::notifications()), std::nullopt);
  app.permissions().showing(true);
  ASSERT_TRUE(until([&] { return app.permissions().status().size() == 5; }));
  EXPECT_TRUE(statusOf(Permission::inputMonitoring()).has_value());
  app.permissions().showing(false);

  // The five that every system asks for always, needed or not, in the pages' order.
  const std::vector<Permission> all{Permission::notifications(), Permission::accessibility(),
                                    Permission::inputMonitoring(), Permission::calendars(), Permission::location()};
  EXPECT_EQ(app.permissions().allPermissions(), all);
  // Unlike the missing count, this list includes switched-off macros: "Windows" comes first and
  // "Off" second, in list order.
  ASSERT_EQ(app.permissions().macrosNeeding(Permission::location()).size(), 2u);
  EXPECT_EQ(app.permissions().macrosNeeding(Permission::location())[1].name, "Off");
  EXPECT_EQ(app.permissions().missingPermissions(app.macros()[1]), std::vector<Permission>{Permission::calendars()});
  EXPECT_TRUE(app.permissions().missingPermissions(app.macros()[3]).empty());
  // Unavailable counts as much as denied; a switched-off macro's needs are not counted.
  EXPECT_EQ(app.permissions().missingPermissionCount(), 3);

  // Edits of one macro at a time: switched off and on, and its triggers changed.
  const Uuid invites = app.macros()[1].id;
  app.update(invites, [](Macro& macro) { macro.isEnabled = false; });
  // Only "Invites" needs calendars, so switching it off takes the count from 3 to 2, and switching
  // it on brings back 3.
  EXPECT_EQ(app.permissions().missingPermissionCount(), 2);
  app.update(invites, [](Macro& macro) { macro.isEnabled = true; });
  EXPECT_EQ(app.permissions().missingPermissionCount(), 3);
  app.update(app.macros()[0].id, [](Macro& macro) { macro.triggers = {{.type = "hotkey"}}; });
  // With a hotkey trigger "Windows" needs neither accessibility nor location. "Off" still names
  // location but is switched off, so only the calendars of "Invites" remain.
  EXPECT_EQ(app.permissions().missingPermissionCount(), 1);
}

// Asking the calendar store loads the calendar's libraries: a switched-off macro doesn't ask it.
TEST_F(PermissionState, TheCalendarStoreIsAskedOnlyForASwitchedOnMacroOrAViewShowingTheStatuses) {
  // A second calendar fake, so that requests from the permissions and from the monitors are
  // counted apart.
  const auto calendarOfPermissions = std::make_shared<testing::FakeCalendar>();
  // Copied before moreServices is replaced; the new function would otherwise call itself.
  const auto monitorsOnly = moreServices;
  moreServices = [&, monitorsOnly](ApplicationServices& services, const ApplicationCallbacks& callbacks,
                                   asio::any_io_executor executor) {
    // The fixture's wiring goes first because it sets services.permissions too; run afterwards, it
    // would overwrite the one with a calendar port.
    monitorsOnly(services, callbacks, executor);
    services.permissions = std::make_shared<Permissions>(
        PermissionPorts{.accessibility = accessibility, .calendar = calendarOfPermissions, .settings = settings});
  };
  AppModel& app = start();
  app.setMacros({macroWithTriggers("Invites", {"calendarInvite"}, false), macroWithTriggers("Windows", {"window"})});
  // The "Windows" macro is there for this wait: once its accessibility status is in, a read has
  // taken place, and the zero counts below mean more than that nothing has happened yet.
  ASSERT_TRUE(until([&] { return statusOf(Permission::accessibility()).has_value(); }));
  runQueuedWork();
  EXPECT_EQ(calendarOfPermissions->requests, 0);
  EXPECT_EQ(calendar->requests, 0);

  app.permissions().showing(true);
  EXPECT_TRUE(until([&] { return statusOf(Permission::calendars()).has_value(); }));
  EXPECT_EQ(calendarOfPermissions->requests, 1);
  app.permissions().showing(false);
}

TEST_F(PermissionState, AGrantedPermissionConfiguresTheMonitorsAgainAndAWithdrawnOneDoesNot) {
  accessibility->granted = false;
  AppModel& app = start();
  // The calendarEvent trigger makes configuring visible: each time the monitors are configured,
  // the calendar fake counts one more request.
  app.setMacros({macroWithTriggers("Meeting window", {"window", "calendarEvent"})});
  ASSERT_TRUE(until([&] { return statusOf(Permission::accessibility()) == Case::denied; }));
  ASSERT_TRUE(until([&] { return calendar->requests == 1; }));  // configured once, by the sync

  accessibility->granted = true;
  app.permissions().refresh();
  ASSERT_TRUE(until([&] { return statusOf(Permission::accessibility()) == Case::granted; }));
  EXPECT_TRUE(until([&] { return calendar->requests == 2; }));

  accessibility->granted = false;
  app.permissions().refresh();
  ASSERT_TRUE(until([&] { return statusOf(Permission::accessibility()) == Case::denied; }));
  // Lets queued work finish, so that a wrong third configuration would show in the count.
  runQueuedWork();
  EXPECT_EQ(calendar->requests, 2);

  // Asking turns accessibility on and reads again.
  app.permissions().request(Permission::accessibility());
  EXPECT_TRUE(until([&] { return accessibility->requests == 1; }));
}

// The accessibility switch is announced: read when it changes, never polled. Location is not:
// polled while a switched-on macro needs it, or while the statuses are on screen.
TEST_F(PermissionState, AnnouncedStatusesAreReadOnTheirChangeAndTheOthersPolledOnlyWhileTheyMatter) {
  accessibility->granted = false;
  AppModel& app = start();
  EXPECT_FALSE(app.permissions().polls());
  app.setMacros({macroWithTriggers("Windows", {"window"})});
  ASSERT_TRUE(until([&] { return statusOf(Permission::accessibility()) == Case::denied; }));
  EXPECT_FALSE(app.permissions().polls());
  // Checked before the call below, which needs a listener to be set.
  ASSERT_TRUE(accessibility->changed);
  accessibility->granted = true;
  // No refresh() here: the announcement alone has to bring in the new status.
  accessibility->changed();
  EXPECT_TRUE(until([&] { return statusOf(Permission::accessibility()) == Case::granted; }));

  app.setMacros({macroWithTriggers("Windows", {"window"}), macroWithTriggers("Places", {"location"})});
  EXPECT_TRUE(until([&] { return app.permissions().polls(); }));
  app.setMacros({macroWithTriggers("Windows", {"window"}), macroWithTriggers("Places", {"location"}, false)});
  EXPECT_TRUE(until([&] { return !app.permissions().polls(); }));

  app.permissions().showing(true);
  // Checked without waiting, since showing() switches polling on and off at once.
  EXPECT_TRUE(app.permissions().polls());
  app.permissions().showing(false);
  EXPECT_FALSE(app.permissions().polls());
}

// Unwatched, the poll pauses longer after each read that finds the statuses as they were, up to
// a minute; a changed status, a changed list or a view on screen brings it back to 3 s.
TEST_F(PermissionState, AnUnwatchedPollPausesLongerWhileNothingChangesAndStartsOverOnAChange) {
  location->accuracy = 0;
  AppModel& app = start();
  app.setMacros({macroWithTriggers("Places", {"location"})});
  ASSERT_TRUE(until([&] { return statusOf(Permission::location()) == Case::denied; }));
  ASSERT_TRUE(app.permissions().polls());
  EXPECT_EQ(app.permissions().pollPeriod(), 3000);
  // Each refresh() does the work of one poll that finds nothing new. The pause doubles from 3000
  // ms to 48000; the next doubling would give 96000 and is held at 60000, and the last entry reads
  // once more at that limit.
  for (const int pause : {6000, 12000, 24000, 48000, 60000, 60000}) {
    app.permissions().refresh();
    EXPECT_TRUE(until([&] { return app.permissions().pollPeriod() == pause; })) << pause;
  }
  // The synchronisation's read after the change may have found the statuses as they were.
  app.update(app.macros()[0].id, [](Macro& macro) { macro.name = "Somewhere"; });
  // The edit brings the pause back to 3000 ms, and one unchanged read after it may already have
  // doubled that to 6000.
  EXPECT_TRUE(until([&] { return app.permissions().pollPeriod() <= 6000; }));
  app.permissions().showing(true);
  EXPECT_EQ(app.permissions().pollPeriod(), 3000);
  app.permissions().showing(false);

  location->accuracy = 6;
  app.permissions().refresh();
  ASSERT_TRUE(until([&] { return statusOf(Permission::location()) == Case::granted; }));
  EXPECT_EQ(app.permissions().pollPeriod(), 3000);
  app.permissions().refresh();
  EXPECT_TRUE(until([&] { return app.permissions().pollPeriod() == 6000; }));
  // A granted location is still polled while the macro needs it, because its changes are not
  // announced.
  EXPECT_TRUE(app.permissions().polls());
}

TEST_F(PermissionState, TheMonitorsProblemsReachTheLoadErrorsOnce) {
  AppModel& app = start();
  app.setMacros({macroWithTriggers("Mail", {"mail"})});
  ASSERT_TRUE(until([&] { return !app.session().loadErrors().empty(); }));
  const Macro more = macroWithTriggers("More mail", {"mail"});
  // Two mail macros configure the monitors again, so the same problem is reported a second time.
  app.setMacros({macroWithTriggers("Mail", {"mail"}), more});
  // Once the second list is saved, the engine has it: its monitors' problems have come back.
  ASSERT_TRUE(until([&] { return std::filesystem::exists(files().macros / (more.id.string() + ".json")); }));
  runQueuedWork();
  // Comparing the whole list checks the wording and also that the repeated problem was not added
  // again.
  EXPECT_EQ(app.session().loadErrors(), std::vector<std::string>{
                                  "Brindlet has no mail app it can ask for new messages on this computer, so "
                                  "\u201CNew Mail\u201D triggers won't start."});
}

}  // namespace
}  // namespace brindlet
