// One message posted in the bus's own protocol: where the address leads, and what a listener
// through the full client hears.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/strand.hpp>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus/session_bus.h"
#include "bus/wire_signal.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using Clock = std::chrono::steady_clock;

TEST(WireSignal, TheAddressesUnixSocketIsTheOneUsed) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
      {"unix:abstract=/tmp/dbus-x1,guid=4d2a", std::string(1, '\0') + "/tmp/dbus-x1"},
      {"unix:guid=4d2a,path=/tmp/a%20b", "/tmp/a b"},
      {"tcp:host=localhost,port=4000;unix:path=/run/bus", "/run/bus"},
      {"unix:tmpdir=/tmp", std::nullopt},
      {"tcp:host=localhost,port=4000", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [address, socket] : cases) EXPECT_EQ(WireSignal::socketOf(address), socket) << address;
}

// Restores the variable as it was when the scope ends.
class AddressFor {
 public:
  explicit AddressFor(const char* address) {
    if (const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = saved;
    setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
  }
  ~AddressFor() {
    if (saved_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(WireSignal, WithoutABusNothingIsSent) {
  const AddressFor nowhere("unix:path=/nonexistent/brindlet-bus");
  EXPECT_EQ(WireSignal::post("brindlet.test.wire", "{}", Clock::now() + std::chrono::seconds(1)),
            WireSignal::Outcome::unreachable);
  const AddressFor other("tcp:host=localhost,port=1");
  EXPECT_EQ(WireSignal::post("brindlet.test.wire", "{}", Clock::now() + std::chrono::seconds(1)),
            WireSignal::Outcome::unreachable);
}

TEST(WireSignal, AListenerHearsEachMessageWhole) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto receiver = openSessionBus(io.get_executor());
  auto strand = asio::make_strand(io);
  auto heard = std::make_shared<std::vector<std::string>>();
  BusSubscription listening = receiver->observe("brindlet.test.wire", strand, [heard](std::string object) {
    heard->push_back(std::move(object));
  });
  testing::awaitOn(io, receiver->nameHasOwner("org.freedesktop.DBus"));

  // Texts of every length the marshalling pads differently, non-ASCII, and one of 100 KB.
  const std::vector<std::string> objects{"", "a", "ab", "abc", "{\"title\":\"caf\u00E9 \u201Cdone\u201D\"}",
                                         std::string(100000, 'x')};
  for (const std::string& object : objects) {
    EXPECT_EQ(WireSignal::post("brindlet.test.wire", object, Clock::now() + std::chrono::seconds(2)),
              WireSignal::Outcome::posted);
  }
  ASSERT_TRUE(testing::runUntil(io, [&] { return heard->size() == objects.size(); }));
  EXPECT_EQ(*heard, objects);
}

}  // namespace
}  // namespace brindlet
