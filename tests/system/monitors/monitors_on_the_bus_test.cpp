// The hub on a real (private) session bus: a Posted message sent by another program, here
// dbus-send, becomes a "notification" event.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bus/session_bus.h"
#include "model/value.h"
#include "monitors/system_monitors.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

TEST(MonitorsOnTheBus, APostedMessageFromAnotherProgramBecomesANotificationEvent) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto bus = openSessionBus(io.get_executor());
  std::vector<TriggerEvent> events;
  auto hub = SystemMonitors::create(
      io.get_executor(),
      MonitorPorts{.bus = bus, .now = [] { return std::chrono::system_clock::now(); }},
      [&events](TriggerEvent event) { events.push_back(std::move(event)); });
  hub->start();
  hub->configure(SystemMonitors::Needs{.notificationNames = {"brindlet.test.BackupDone"}});
  // The relay's match is in place once a round trip through the bus has come back.
  testing::awaitOn(io, bus->nameHasOwner("org.freedesktop.DBus"));

  ASSERT_EQ(std::system("dbus-send --session --type=signal /org/brindlet/Bus "
                        "org.brindlet.Bus.Posted string:brindlet.test.Other string:no && "
                        "dbus-send --session --type=signal /org/brindlet/Bus "
                        "org.brindlet.Bus.Posted string:brindlet.test.BackupDone "
                        "string:/home/anna/backup"),
            0);
  ASSERT_TRUE(testing::runUntil(io, [&] { return !events.empty(); }));
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type(), "notification");
  EXPECT_EQ(Value(events[0].payload()).jsonString(),
            R"({"notification":"brindlet.test.BackupDone","object":"/home/anna/backup"})");
}

}  // namespace
}  // namespace brindlet
