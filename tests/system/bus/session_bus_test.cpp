// The program's messages on a real (private) session bus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/strand.hpp>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus/session_bus.h"
#include "base/brindlet_error.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using testing::awaitOn;
using testing::runUntil;

// Sends the program's messages over a real bus and checks their order, their strand, the end of a
// subscription, name owners and flushing. What a listener hears collects here, shared between the
// test and the handler that listen installs, with a flag that stays set once a delivery comes off
// the strand. Tests subscribe, wait for a round trip on the subscribing connection, post, and then
// run the loop until the expected count is reached. Posting before that round trip could lose
// messages, as the bus might not know the match yet.
struct Heard {
  std::vector<std::string> objects;
  bool offStrand = false;
};

// The handler keeps its own reference to the record and its own copy of the strand, so both are
// alive for as long as the handler is.
BusSubscription listen(Bus& bus, const std::string& name,
                       const asio::strand<asio::io_context::executor_type>& strand,
                       std::shared_ptr<Heard> heard) {
  return bus.observe(name, strand, [heard, strand](std::string object) {
    if (!strand.running_in_this_thread()) heard->offStrand = true;
    heard->objects.push_back(std::move(object));
  });
}

TEST(SessionBus, PostsReachTheObserversOfTheirNameInOrderOnTheOwnersStrand) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto sender = openSessionBus(io.get_executor());
  auto receiver = openSessionBus(io.get_executor());
  auto strand = asio::make_strand(io);
  auto events = std::make_shared<Heard>();
  auto others = std::make_shared<Heard>();
  auto own = std::make_shared<Heard>();
  // Names hold the characters a match rule quotes.
  const std::string name = "brindlet.test.it's, \"quoted\"";
  BusSubscription a = listen(*receiver, name, strand, events);
  BusSubscription b = listen(*receiver, "brindlet.test.other", strand, others);
  // The sender listens to its own posts as well: they must come back to it like anyone else's.
  BusSubscription c = listen(*sender, name, strand, own);
  // The matches are in place once a round trip through the bus has come back.
  awaitOn(io, receiver->nameHasOwner("org.freedesktop.DBus"));
  // The sender's match travels on a connection of its own, so the receiver's round trip says
  // nothing about it.
  awaitOn(io, sender->nameHasOwner("org.freedesktop.DBus"));

  sender->post(name, "{\"n\":1}");
  // An empty object is a message too and has to arrive as an empty string, not be skipped.
  sender->post(name, "");
  sender->post(name, "caf\u00E9 \u201Cthree\u201D");
  ASSERT_TRUE(runUntil(io, [&] { return events->objects.size() == 3 && own->objects.size() == 3; }));

  const std::vector<std::string> expected{"{\"n\":1}", "", "caf\u00E9 \u201Cthree\u201D"};
  EXPECT_EQ(events->objects, expected);
  EXPECT_EQ(own->objects, expected);
  EXPECT_TRUE(others->objects.empty());
  EXPECT_FALSE(events->offStrand);
}

TEST(SessionBus, ADroppedSubscriptionHearsNothingMore) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto bus = openSessionBus(io.get_executor());
  auto strand = asio::make_strand(io);
  auto kept = std::make_shared<Heard>();
  auto dropped = std::make_shared<Heard>();
  BusSubscription keep = listen(*bus, "brindlet.test.drop", strand, kept);
  // Two subscriptions to one name on one connection: ending this one must not take the other's
  // messages away.
  BusSubscription drop = listen(*bus, "brindlet.test.drop", strand, dropped);
  awaitOn(io, bus->nameHasOwner("org.freedesktop.DBus"));

  bus->post("brindlet.test.drop", "1");
  ASSERT_TRUE(runUntil(io, [&] { return kept->objects.size() == 1 && dropped->objects.size() == 1; }));
  // Posted before the drop, but the loop doesn't run in between, so the dropped handler must not
  // hear "2" although the kept one does.
  bus->post("brindlet.test.drop", "2");
  drop.reset();
  ASSERT_TRUE(runUntil(io, [&] { return kept->objects.size() == 2; }));
  awaitOn(io, bus->flush());
  EXPECT_EQ(dropped->objects, std::vector<std::string>{"1"});
}

TEST(SessionBus, TellsWhetherANameHasAnOwnerAndWhenThatChanges) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto bus = openSessionBus(io.get_executor());
  const std::string name = "org.brindlet.Test.Owner";
  std::vector<bool> changes;
  BusSubscription watching =
      bus->observeOwner(name, io.get_executor(), [&](bool owned) { changes.push_back(owned); });
  // Besides the answer, this round trip makes sure the watch is in place before the name is taken.
  EXPECT_FALSE(awaitOn(io, bus->nameHasOwner(name)));
  {
    testing::NameOwner app(name);
    EXPECT_TRUE(awaitOn(io, bus->nameHasOwner(name)));
    // Waits inside the block, while the name is still owned; leaving the block gives it up and
    // brings the second change.
    ASSERT_TRUE(runUntil(io, [&] { return changes.size() == 1; }));
  }
  ASSERT_TRUE(runUntil(io, [&] { return changes.size() == 2; }));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(awaitOn(io, bus->nameHasOwner(name)));
}

TEST(SessionBus, FlushCompletesOnceThePostsHaveLeft) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto receiver = openSessionBus(io.get_executor());
  auto heard = std::make_shared<Heard>();
  auto strand = asio::make_strand(io);
  BusSubscription listening = listen(*receiver, "brindlet.test.flush", strand, heard);
  awaitOn(io, receiver->nameHasOwner("org.freedesktop.DBus"));
  {
    // A connection that is dropped right after its flush, as a one-shot command's is.
    asio::io_context own;
    // Runs on an io_context that ends with the block, so nothing can send the remaining posts
    // afterwards; whatever flush didn't wait for would be missing from the 200.
    auto sender = openSessionBus(own.get_executor());
    // 200 posts of 1,000 characters make 200,000 in all, enough to give the flush something to
    // wait for.
    for (int i = 0; i < 200; ++i) sender->post("brindlet.test.flush", std::string(1000, 'x'));
    awaitOn(own, sender->flush());
  }
  ASSERT_TRUE(runUntil(io, [&] { return heard->objects.size() == 200; }));
}

TEST(SessionBus, WithoutASessionBusOpeningFailsWithOneSentence) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied, because the pointer from getenv may not survive the setenv below.
  const std::optional<std::string> address = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brindlet-bus", 1);
  asio::io_context io;
  try {
    // Fails while opening, without the loop ever running, so no awaitOn is needed.
    openSessionBus(io.get_executor());
    ADD_FAILURE() << "opened a bus that isn't there";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "Couldn't connect to the session bus (No such file or directory)");
  }
  // Puts the variable back as it was, or removes it if it wasn't set, since later tests in this
  // process find their bus through it.
  if (address) {
    setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

}  // namespace
}  // namespace brindlet
