#include "bus/application_name.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <string>
#include <vector>

#include "bus/sd_bus_connection.h"
#include "bus/session_bus.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using testing::awaitOn;
using testing::runUntil;

const std::string request = "brindlet.test.request";

void readRequest(sd_bus_message* message, void* context) {
  if (auto object = postedObject(message, request)) static_cast<std::vector<std::string>*>(context)->push_back(*object);
}

TEST(ApplicationName, MessagesSentTheMomentTheNameIsOwnedWaitForTheRunningCopy) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  ApplicationName owner = ApplicationName::connect();
  owner.hold(postedRule(request));
  ASSERT_TRUE(owner.claim("org.brindlet.HeldTest"));

  // An asker sees the name owned and asks at once, while the owner is still starting; the bus
  // has routed the message once a round trip of the asker's has come back.
  auto asker = openSessionBus(io.get_executor());
  asker->post(request, "early");
  asker->post("brindlet.test.other", "not held");
  awaitOn(io, asker->flush());
  awaitOn(io, asker->nameHasOwner("org.freedesktop.DBus"));

  // The running copy takes the connection over and reads what waited, then what follows.
  std::vector<std::string> heard;
  *owner.held() = HeldMessages{.read = readRequest, .context = &heard};
  auto connection = SdBusConnection::adopt(owner.release(), io.get_executor());
  auto service = ApplicationService::serve(connection, io.get_executor(), {});
  ASSERT_TRUE(runUntil(io, [&] { return heard.size() == 1; }));
  asker->post(request, "later");
  ASSERT_TRUE(runUntil(io, [&] { return heard.size() == 2; }));
  EXPECT_EQ(heard, (std::vector<std::string>{"early", "later"}));
  service.reset();
  runUntil(io, [] { return false; }, std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace brindlet
