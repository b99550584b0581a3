// Method calls, properties and signals through the bus client, on a real (private) session bus,
// with the bus daemon itself and small sd-bus peers as the services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/brindlet_error.h"
#include "bus/bus_client.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using testing::awaitOn;
using testing::runUntil;

// Drives the bus client through calls, a property, a time limit and subscriptions. Each test has
// its own io_context, and only awaitOn and runUntil turn it, so handlers run inside those calls
// and need no locks. The bus daemon serves as the peer that answers, a silent name owner as the
// one that doesn't, and a raw sd-bus connection as the sender of property changes. Subscriptions
// come first, then a round trip, then the signals, since a signal sent before its match is in
// place is lost.
constexpr const char* daemon = "org.freedesktop.DBus";
constexpr const char* daemonPath = "/org/freedesktop/DBus";

std::shared_ptr<BusClient> openClient(asio::io_context& io) {
  return BusClient::open(SdBusConnection::Kind::session, io.get_executor());
}

TEST(BusClient, ACallGivesTheReplysValuesAndAFailedOneASentence) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto client = openClient(io);
  auto ownerOf = [](const char* name) {
    // Only the pointer is captured, so the name must outlive the call; the literals passed here
    // do.
    return [name](sd_bus_message* call) { return sd_bus_message_append(call, "s", name); };
  };
  auto ask = client->call(daemon, daemonPath, daemon, "GetNameOwner", ownerOf(daemon));
  const BusValue::List reply = awaitOn(io, std::move(ask));
  ASSERT_EQ(reply.size(), 1u);
  // The daemon is the owner of its own name under that same name, not under a unique one such as
  // :1.5.
  EXPECT_EQ(reply[0].text(), daemon);

  auto features = client->property(daemon, daemonPath, daemon, "Features");
  EXPECT_NE(awaitOn(io, std::move(features)).list(), nullptr);

  auto nobody = client->call(daemon, daemonPath, daemon, "GetNameOwner",
                             ownerOf("brindlet.test.Nobody"));
  try {
    awaitOn(io, std::move(nobody));
    // Reached only if no error was thrown, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "a name nobody owns has an owner";
  } catch (const BrindletError& error) {
    // Compared up to the bracket only, as the reason inside it comes from the bus.
    EXPECT_THAT(error.what(), HasSubstr("Couldn't ask org.freedesktop.DBus for GetNameOwner ("));
  }
}

TEST(BusClient, ACallNobodyAnswersEndsAtItsTimeLimit) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto client = openClient(io);
  testing::NameOwner silent("brindlet.test.Silent");  // owns the name, reads nothing
  const auto started = std::chrono::steady_clock::now();
  // The name has an owner, so the daemon doesn't refuse the call and only the 200 ms limit can end
  // it.
  auto ask = client->call("brindlet.test.Silent", "/", "brindlet.test.Silent", "Hello", {}, 200ms);
  EXPECT_THROW(awaitOn(io, std::move(ask)), BrindletError);
  // Far above the limit to allow for a slow machine, but low enough to show that the limit given
  // was used.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// A peer that sends PropertiesChanged for two interfaces of one object.
void sendPropertyChanges(const char* path) {
  sd_bus* peer = nullptr;
  ASSERT_GE(sd_bus_open_user(&peer), 0);
  // The body is the interface, a counted dictionary of changes and a list of invalidated names,
  // empty here. This signal goes out first, so if the watcher let it through, it would be the
  // first change recorded.
  EXPECT_GE(sd_bus_emit_signal(peer, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                               "sa{sv}as", "brindlet.test.Other", 1, "Level", "i", 1, 0),
            0);
  EXPECT_GE(sd_bus_emit_signal(peer, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                               "sa{sv}as", "brindlet.test.Thing", 2, "Level", "i", 5, "Name", "s",
                               "five", 0),
            0);
  // Flushes before closing, so that both signals leave the connection.
  sd_bus_flush_close_unref(peer);
}

TEST(BusClient, SignalsAndPropertyChangesReachTheOwnersStrand) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto client = openClient(io);
  auto strand = asio::make_strand(io);
  std::vector<BusValue::List> owners;
  std::vector<std::pair<std::string, BusValue::Dict>> changes;
  bool offStrand = false;
  // The last argument narrows the match to one name; otherwise the connections that come and go on
  // the bus would be counted too.
  BusSubscription ownerChanges = client->watchSignals(
      BusClient::signalRule(daemon, daemonPath, daemon, "NameOwnerChanged", "brindlet.test.Comes"),
      strand, [&](BusValue::List arguments) {
        offStrand = offStrand || !strand.running_in_this_thread();
        owners.push_back(std::move(arguments));
      });
  // Sender and path are left open, because the peer has no well-known name; the interface alone
  // selects the signal.
  BusSubscription thing = client->watchProperties(
      "", "", "brindlet.test.Thing", strand, [&](std::string path, BusValue::Dict changed) {
        offStrand = offStrand || !strand.running_in_this_thread();
        changes.emplace_back(std::move(path), std::move(changed));
      });
  // The matches are in place once a round trip through the bus has come back.
  awaitOn(io, client->property(daemon, daemonPath, daemon, "Features"));

  { testing::NameOwner comes("brindlet.test.Comes"); }
  sendPropertyChanges("/brindlet/test/thing");
  // Two owner changes, as the name is taken and given up, but one property change, as the other
  // interface is filtered out.
  ASSERT_TRUE(runUntil(io, [&] { return owners.size() == 2 && changes.size() == 1; }));

  EXPECT_EQ(owners[0].at(0).text(), "brindlet.test.Comes");
  // The arguments are the name, its old owner and its new one; an empty string means nobody.
  EXPECT_EQ(owners[0].at(1).text(), "");
  EXPECT_THAT(*owners[0].at(2).text(), ::testing::StartsWith(":"));
  EXPECT_EQ(owners[1].at(2).text(), "");  // gone again
  EXPECT_EQ(changes[0].first, "/brindlet/test/thing");
  EXPECT_EQ(changes[0].second["Level"].integer(), 5);
  EXPECT_EQ(changes[0].second["Name"].text(), "five");
  EXPECT_FALSE(offStrand);
}

}  // namespace
}  // namespace brindlet
