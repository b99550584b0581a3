// Which permissions macros need, how each is read on this desktop, and asking for them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../fakes/fake_desktop_settings.h"
#include "../fakes/fake_location.h"
#include "../fakes/fake_ports.h"
#include "../support/bus_test_support.h"
#include "actions/system_items.h"
#include "permissions/permissions.h"

namespace brindlet {
namespace {

using Kind = Permission::Kind;
using Status = Permission::Status;

// Checks which permissions triggers, conditions and actions call for, how the status of each
// permission is found, and what asking for one does. The first tests call the static functions of
// Permissions and compare id lists made here, so order and duplicates count as well as membership.
// The fixture tests run the status and request coroutines to their end on one io_context, over
// fake ports which a test changes between calls. One Permissions object serves a whole test, so an
// answer it remembers lasts until that test ends.
std::vector<std::string> ids(const std::vector<Permission>& permissions) {
  std::vector<std::string> all;
  for (const Permission& p : permissions) all.push_back(p.id());
  return all;
}

TEST(Permissions, WhatEachTriggerConditionAndStepNeeds) {
  struct Case {
    std::string type;
    Value::Dict params;
    std::vector<std::string> needs;
  };
  // Only typedText looks at its parameters here. Replacing text needs accessibility as well, and a
  // missing or unreadable "replace" counts as yes: "maybe" gives both permissions, while false and
  // the word "no" give inputMonitoring alone.
  const std::vector<Case> triggers{
      {"location", {}, {"location"}},
      {"wifi", {}, {}},  // network names are free to read here
      {"calendarInvite", {}, {"calendars"}},
      {"calendarEvent", {}, {"calendars"}},
      {"mail", {}, {}},  // no app is scripted through a permission
      {"window", {}, {"accessibility"}},
      {"typedText", {}, {"inputMonitoring", "accessibility"}},
      {"typedText", {{"replace", true}}, {"inputMonitoring", "accessibility"}},
      {"typedText", {{"replace", "no"}}, {"inputMonitoring"}},
      {"typedText", {{"replace", false}}, {"inputMonitoring"}},
      {"typedText", {{"replace", "maybe"}}, {"inputMonitoring", "accessibility"}},
      {"hotkey", {}, {}},
  };
  for (const Case& c : triggers) {
    EXPECT_EQ(ids(Permissions::requiredByTrigger(c.type, c.params)), c.needs) << c.type;
  }
  EXPECT_TRUE(Permissions::requiredByCondition("wifi").empty());
  // The params stay empty in these rows because requiredByAction is given only the type and the
  // catalogue.
  const std::vector<Case> actions{
      {"menuItem", {}, {"accessibility"}},    {"pressButton", {}, {"accessibility"}},
      {"pressKeys", {}, {"accessibility"}},   {"typeText", {}, {"accessibility"}},
      {"moveWindow", {}, {"accessibility"}},  {"readWindow", {}, {"accessibility"}},
      {"createEvent", {}, {"calendars"}},     {"notification", {}, {"notifications"}},
      {"showCalendar", {}, {}},               {"appearance", {}, {}},
      {"music", {}, {}},                      {"log", {}, {}},
  };
  // The services are default-constructed: what an action needs comes from its catalogue entry, so
  // no working service has to stand behind it.
  const Registry catalogue = SystemItems::withSystem(std::make_shared<const SystemServices>());
  for (const Case& c : actions) {
    EXPECT_EQ(ids(Permissions::requiredByAction(c.type, catalogue)), c.needs) << c.type;
  }
}

// The expected list can be traced: typedText gives inputMonitoring, location gives itself, window
// gives accessibility and wifi gives nothing. The actions then add notifications and calendars;
// the accessibility of typeText and the second notification are already there and are not
// repeated.
TEST(Permissions, AMacroNeedsEachOnceInFirstSeenOrderFromItsSwitchedOnSteps) {
  Macro macro;
  macro.isEnabled = false;  // plays no part
  // With "replace" off, typedText leaves accessibility out, so that id first appears with the
  // window trigger, after location. With "replace" on it would come second.
  macro.triggers = {{.type = "typedText", .params = {{"replace", false}}}, {.type = "location"},
                    {.type = "window"}};
  macro.conditions = {{.type = "wifi"}};
  Step disabledMenu{.type = "menuItem"};
  disabledMenu.isEnabled = false;
  Step nestedNotification{.type = "notification"};
  Step disabledIf{.type = "if"};
  disabledIf.isEnabled = false;
  disabledIf.children = {nestedNotification, {.type = "typeText"}};
  // Calendars can only come from this else branch. Its place in the expected list shows that steps
  // inside a switched-off block still count, as they are not switched off themselves.
  disabledIf.elseChildren = {{.type = "createEvent"}};
  macro.actions = {disabledMenu, disabledIf, {.type = "notification"}};
  EXPECT_EQ(ids(Permissions::required(macro, SystemItems::withSystem(std::make_shared<const SystemServices>()))),
            (std::vector<std::string>{"inputMonitoring", "location", "accessibility",
                                      "notifications", "calendars"}));
}

TEST(Permissions, TheirTextsAndPanels) {
  const Permission mail = Permission::automation("org.gnome.Evolution", "Evolution");
  // The id is built from the application id alone; the display name goes into the title.
  EXPECT_EQ(mail.id(), "automation:org.gnome.Evolution");
  EXPECT_EQ(mail.title(), "Talk to Evolution");
  // Equality looks at the display name too: these two share one id and still differ.
  EXPECT_NE(mail, Permission::automation("org.gnome.Evolution", "Mail"));
  EXPECT_EQ(Permission::inputMonitoring().title(), "Notice what you type");
  EXPECT_EQ(Permission::location().reason(), "\u201CArrive or Leave\u201D triggers.");
  EXPECT_EQ(Permission::accessibility().settingsPage(), DesktopSettings::Page::accessibility);
  // Calendars has no page of its own here, so asking for it leads to the start page of the
  // settings.
  EXPECT_EQ(Permission::calendars().settingsPage(), DesktopSettings::Page::start);
}

class PermissionStatusTest : public ::testing::Test {
 protected:
  // Runs the coroutine to its end on the fixture's io_context, so tests can compare plain values.
  Status status(const Permission& permission) {
    return testing::awaitOn(io, permissions.status(permission));
  }

  // Declared first and so destroyed last, after the objects whose coroutines run on it.
  asio::io_context io;
  std::shared_ptr<testing::FakeAccessibility> accessibility =
      std::make_shared<testing::FakeAccessibility>();
  std::shared_ptr<testing::FakeLocation> location = std::make_shared<testing::FakeLocation>();
  // Counts the calls of the extension check, which is how a test sees that the answer was
  // remembered.
  int extensionChecks = 0;
  bool hasExtension = true;
  std::shared_ptr<testing::FakeDesktopSettings> settings = std::make_shared<testing::FakeDesktopSettings>();
  // Has to stay below the members it uses: they are initialised in order of declaration, and the
  // ports take their pointers here. The fixture keeps its own pointers to the same fakes, so a
  // later change reaches this object. No session bus is set.
  Permissions permissions{PermissionPorts{
      .accessibility = accessibility,
      .location = location,
      .hasInputExtension =
          [this] {
            ++extensionChecks;
            return hasExtension;
          },
      .settings = settings}};
};

TEST_F(PermissionStatusTest, EachIsReadFromItsOwnSource) {
  EXPECT_EQ(status(Permission::accessibility()), Status::granted());
  // Accessibility is read anew at each call, so the change shows at once.
  accessibility->granted = false;
  EXPECT_EQ(status(Permission::accessibility()), Status::denied());

  EXPECT_EQ(status(Permission::inputMonitoring()), Status::granted());
  // The first answer is kept: taking the extension away changes nothing, and the counter stays at
  // 1.
  hasExtension = false;
  EXPECT_EQ(status(Permission::inputMonitoring()), Status::granted());  // asked once
  EXPECT_EQ(extensionChecks, 1);

  EXPECT_EQ(status(Permission::calendars()).kase(), Status::Case::unknown);
  EXPECT_EQ(status(Permission::automation("a", "A")).kase(), Status::Case::unknown);

  struct Case {
    std::optional<int> accuracy;
    Status::Case status;
  };
  // An accuracy above zero is granted, 0 means switched off, and no value at all means unknown.
  // Only the case is compared, because an unknown status also carries a text.
  for (const Case& c : std::vector<Case>{{8, Status::Case::granted},
                                         {0, Status::Case::denied},
                                         {std::nullopt, Status::Case::unknown}}) {
    location->accuracy = c.accuracy;
    EXPECT_EQ(status(Permission::location()).kase(), c.status);
  }
  // No session bus handed in: no notification server to be seen.
  EXPECT_EQ(status(Permission::notifications()),
            Status::unknown("No notification server runs on this desktop"));
}

TEST_F(PermissionStatusTest, WithoutTheInputExtensionTypedTextCantBeNoticed) {
  // Must be set before the first status call, since that first answer is the one that stays.
  hasExtension = false;
  EXPECT_EQ(status(Permission::inputMonitoring()),
            Status::unknown("Only on an X11 desktop with its input extension"));
}

TEST_F(PermissionStatusTest, NotificationsAreGrantedWhileANotificationServerOwnsItsName) {
  BRINDLET_REQUIRE_SESSION_BUS();
  // Stands before the Permissions that connects, and so is also destroyed after it.
  testing::PrivateSessionBus bus;
  // A second object is needed because the fixture's own has no session bus to look at.
  Permissions onTheBus{PermissionPorts{
      .sessionBus = BusClient::open(SdBusConnection::Kind::session, io.get_executor())}};
  EXPECT_EQ(testing::awaitOn(io, onTheBus.status(Permission::notifications())).kase(),
            Status::Case::unknown);
  // The name gets its owner between two calls on the same object, so this status is not remembered
  // the way inputMonitoring is.
  testing::NameOwner server("org.freedesktop.Notifications");
  EXPECT_EQ(testing::awaitOn(io, onTheBus.status(Permission::notifications())), Status::granted());
}

// An empty result means there is nothing to tell the person. Accessibility is special: the request
// also reaches its port, which counts it.
TEST_F(PermissionStatusTest, AskingOpensTheDesktopsSettingsAtThePermissionsPage) {
  using Page = DesktopSettings::Page;
  accessibility->granted = false;
  EXPECT_EQ(testing::awaitOn(io, permissions.request(Permission::accessibility())), std::nullopt);
  EXPECT_EQ(accessibility->requests, 1);
  EXPECT_EQ(testing::awaitOn(io, permissions.request(Permission::location())), std::nullopt);
  EXPECT_EQ(testing::awaitOn(io, permissions.request(Permission::calendars())), std::nullopt);
  // One page for each request, in the order asked; calendars ends at the start page.
  EXPECT_EQ(settings->opened, (std::vector<Page>{Page::accessibility, Page::location, Page::start}));

  // Without settings to open, the person is told what to do; accessibility was switched on anyway.
  settings->installed = false;
  EXPECT_EQ(testing::awaitOn(io, permissions.request(Permission::location())),
            "No settings program of GNOME, KDE or XFCE is installed: switch on \u201cLocation\u201d in your "
            "desktop's own settings, or in the program that manages its permissions.");
  EXPECT_EQ(testing::awaitOn(io, permissions.request(Permission::accessibility())), std::nullopt);
  EXPECT_EQ(accessibility->requests, 2);
}

// Without GeoClue no settings page can allow Location: asking says so and opens none.
TEST_F(PermissionStatusTest, AskingForLocationWithoutGeoClueSaysItIsMissing) {
  location->accuracy = std::nullopt;
  const std::optional<std::string> told = testing::awaitOn(io, permissions.request(Permission::location()));
  // Stops the test here if no text came back, since the next line dereferences it.
  ASSERT_TRUE(told.has_value());
  EXPECT_NE(told->find("GeoClue"), std::string::npos) << *told;
  EXPECT_TRUE(settings->opened.empty());
  location->accuracy = 0;  // there, switched off: its settings are opened
  EXPECT_EQ(testing::awaitOn(io, permissions.request(Permission::location())), std::nullopt);
  EXPECT_EQ(settings->opened, std::vector<DesktopSettings::Page>{DesktopSettings::Page::location});
}

}  // namespace
}  // namespace brindlet
