// The notifier against a notification server of the test's own on a private session bus: what
// Notify carries, the server's clicks and closes, held macro clicks, and its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "notify/bus_notifier.h"
#include "system/fakes/recording_processes.h"
#include "system/support/bus_test_support.h"
#include "system/support/fake_bus_service.h"

namespace brindlet {
namespace {

using testing::awaitOn;
using testing::runUntil;

constexpr const char* server = "org.freedesktop.Notifications";
constexpr const char* serverPath = "/org/freedesktop/Notifications";

struct Shown {
  std::string app;
  std::string icon;
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
};

// Answers Notify with 1, 2, 3 ... and keeps what each carried (the hints are not read);
// GetCapabilities lists `capabilities`.
class NotificationServer {
 public:
  explicit NotificationServer(asio::io_context& io)
      : service_(io, server, serverPath, [this](sd_bus_message* call) { return notify(call); }) {}

  void send(const char* member, std::uint32_t id, const char* action) {
    service_.onStrand([member, id, action](sd_bus* bus, const std::string& path) {
      if (action != nullptr) {
        sd_bus_emit_signal(bus, path.c_str(), server, member, "us", id, action);
      } else {
        sd_bus_emit_signal(bus, path.c_str(), server, member, "uu", id, 2u);
      }
    });
  }

  std::vector<Shown> shown;
  std::vector<std::string> capabilities;

 private:
  int notify(sd_bus_message* call) {
    if (sd_bus_message_is_method_call(call, server, "GetCapabilities") > 0) {
      // At most three, as the tests list them.
      std::vector<std::string> listed = capabilities;
      listed.resize(3);
      sd_bus_reply_method_return(call, "as", static_cast<int>(std::min<std::size_t>(capabilities.size(), 3)),
                                 listed[0].c_str(), listed[1].c_str(), listed[2].c_str());
      return 1;
    }
    if (sd_bus_message_is_method_call(call, server, "Notify") <= 0) return 0;
    const char* app = nullptr;
    std::uint32_t replaces = 0;
    const char* icon = nullptr;
    const char* summary = nullptr;
    const char* body = nullptr;
    char** actions = nullptr;
    if (sd_bus_message_read(call, "susss", &app, &replaces, &icon, &summary, &body) < 0) return 0;
    if (sd_bus_message_read_strv(call, &actions) < 0) return 0;
    Shown notification{app, icon, summary, body, {}};
    for (char** action = actions; action != nullptr && *action != nullptr; ++action) {
      notification.actions.emplace_back(*action);
      std::free(*action);
    }
    std::free(actions);
    shown.push_back(std::move(notification));
    sd_bus_reply_method_return(call, "u", static_cast<std::uint32_t>(shown.size()));
    return 1;
  }

  testing::FakeBusService service_;
};

NotificationClick macroClick(const Uuid& id) { return NotificationClick(NotificationClick::RunMacro{id}); }

TEST(BusNotifier, ShowsTheNotificationWithTheClickOnlyWhenItDoesSomething) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  NotificationServer notifications(io);
  auto notifier = BusNotifier::make(std::make_shared<LazyBusClient>(SdBusConnection::Kind::session),
                                    std::make_shared<testing::RecordingProcesses>(), "/usr/bin/xdg-open");
  awaitOn(io, notifier->post("Done", "Copied", true, macroClick(Uuid::random())));
  awaitOn(io, notifier->post("", "No title", false, NotificationClick()));

  ASSERT_EQ(notifications.shown.size(), 2u);
  EXPECT_EQ(notifications.shown[0].app, AppInfo::name);
  for (const Shown& shown : notifications.shown) EXPECT_EQ(shown.icon, AppInfo::bundleID);  // the installed icon
  EXPECT_EQ(notifications.shown[0].summary, "Done");
  EXPECT_EQ(notifications.shown[0].body, "Copied");
  EXPECT_THAT(notifications.shown[0].actions, ::testing::ElementsAre("default", "Open"));
  EXPECT_EQ(notifications.shown[1].summary, AppInfo::name);  // a summary is never empty
  EXPECT_TRUE(notifications.shown[1].actions.empty());
}

TEST(BusNotifier, TheBodyIsEscapedOnlyWhereTheServerReadsMarkup) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  NotificationServer notifications(io);
  auto notifier = BusNotifier::make(std::make_shared<LazyBusClient>(SdBusConnection::Kind::session),
                                    std::make_shared<testing::RecordingProcesses>(), "/usr/bin/xdg-open");
  const std::string body = "Body text with <b>tags</b> & amp < 5 \"it's\"";
  notifications.capabilities = {"actions", "body"};
  awaitOn(io, notifier->post("Plain", body, false, NotificationClick()));
  notifications.capabilities = {"actions", "body", "body-markup"};
  awaitOn(io, notifier->post("Markup <i>", body, false, NotificationClick()));

  ASSERT_EQ(notifications.shown.size(), 2u);
  EXPECT_EQ(notifications.shown[0].body, body);
  EXPECT_EQ(notifications.shown[1].body,
            "Body text with &lt;b&gt;tags&lt;/b&gt; &amp; amp &lt; 5 &quot;it&apos;s&quot;");
  EXPECT_EQ(notifications.shown[1].summary, "Markup <i>");  // the summary is always plain text
}

TEST(BusNotifier, TheServersClicksOpenRunOrAreHeldInOrder) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  NotificationServer notifications(io);
  auto processes = std::make_shared<testing::RecordingProcesses>();
  auto notifier = BusNotifier::make(std::make_shared<LazyBusClient>(SdBusConnection::Kind::session), processes,
                                    "/usr/bin/xdg-open");
  const Uuid first = Uuid::random();
  const Uuid second = Uuid::random();
  const Uuid third = Uuid::random();
  awaitOn(io, notifier->post("1", "", false, macroClick(first)));
  awaitOn(io, notifier->post("2", "", false, macroClick(second)));
  awaitOn(io, notifier->post("3", "", false, macroClick(third)));
  awaitOn(io, notifier->post("4", "", false, NotificationClick(NotificationClick::Link{"https://example.com/a"})));
  awaitOn(io, notifier->post("5", "", false, NotificationClick(NotificationClick::Open{"~/Documents"})));

  // Another program on the bus can't click in the server's name.
  testing::FakeBusService impostor(io, "brindlet.test.Impostor", serverPath, [](sd_bus_message*) { return 0; });
  impostor.onStrand([](sd_bus* bus, const std::string& path) {
    sd_bus_emit_signal(bus, path.c_str(), server, "ActionInvoked", "us", 3u, "default");
  });
  notifications.send("ActionInvoked", 2, "default");
  notifications.send("ActionInvoked", 1, "default");
  notifications.send("ActionInvoked", 3, "snooze");         // not the click
  notifications.send("NotificationClosed", 3, nullptr);     // forgotten: a late click does nothing
  notifications.send("ActionInvoked", 3, "default");
  notifications.send("ActionInvoked", 4, "default");
  notifications.send("ActionInvoked", 5, "default");
  notifications.send("ActionInvoked", 5, "default");        // each notification is clicked once
  ASSERT_TRUE(runUntil(io, [&] { return processes->launches.size() == 2; }));
  runUntil(io, [] { return false; }, std::chrono::milliseconds(200));

  std::vector<Uuid> ran;
  notifier->setOnRunMacro([&](Uuid id) { ran.push_back(id); });
  EXPECT_EQ(ran, (std::vector<Uuid>{second, first}));
  awaitOn(io, notifier->post("6", "", false, macroClick(third)));
  notifications.send("ActionInvoked", 6, "default");
  ASSERT_TRUE(runUntil(io, [&] { return ran.size() == 3; }));
  EXPECT_EQ(ran.back(), third);

  EXPECT_EQ(processes->launches[0].executable, "/usr/bin/xdg-open");
  EXPECT_EQ(processes->launches[0].arguments, std::vector<std::string>{"https://example.com/a"});
  EXPECT_EQ(processes->launches[1].arguments,
            std::vector<std::string>{(AppInfo::homeDirectory() / "Documents").string()});
}

TEST(BusNotifier, WithoutAServerOrWhenItRefuses) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  auto notifier = BusNotifier::make(std::make_shared<LazyBusClient>(SdBusConnection::Kind::session),
                                    std::make_shared<testing::RecordingProcesses>(), "/usr/bin/xdg-open");
  try {
    awaitOn(io, notifier->post("Hi", "", false, NotificationClick()));
    ADD_FAILURE() << "posted without a server";
  } catch (const BrindletError& error) {
    EXPECT_STREQ(error.what(), "Notifications can't be shown: no notification server runs on this desktop.");
  }

  testing::FakeBusService refusing(io, server, serverPath, [](sd_bus_message*) { return 0; });
  try {
    awaitOn(io, notifier->post("Hi", "", false, NotificationClick()));
    ADD_FAILURE() << "a refused notification was shown";
  } catch (const BrindletError& error) {
    EXPECT_THAT(error.what(), ::testing::StartsWith("Couldn't show the notification: "));
    EXPECT_THAT(error.what(), ::testing::HasSubstr("Notify"));
  }
}

}  // namespace
}  // namespace brindlet
