// The in-process bus that other tests script.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <string>
#include <vector>

#include "bus/fake_bus.h"
#include "base/brindlet_error.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

// Pins down what tests relying on the in-process bus may expect: deliveries wait for the
// observer's executor, names are told apart, repeated owner states are reported once, and flushes
// can be made to fail.
TEST(FakeBus, DeliversPostsAndOwnerChangesOnTheObserversExecutorWhileSubscribed) {
  asio::io_context io;
  FakeBus bus;
  std::vector<std::string> heard;
  std::vector<bool> owners;
  BusSubscription posts =
      bus.observe("a", io.get_executor(), [&](std::string object) { heard.push_back(object); });
  BusSubscription names =
      bus.observeOwner("app", io.get_executor(), [&](bool owned) { owners.push_back(owned); });

  bus.post("a", "1");
  bus.post("b", "2");
  bus.setOwner("app", true);
  bus.setOwner("app", true);
  EXPECT_TRUE(heard.empty()) << "delivered on the poster's stack";
  io.run();
  EXPECT_EQ(heard, std::vector<std::string>{"1"});
  EXPECT_EQ(owners, std::vector<bool>{true});
  EXPECT_TRUE(testing::runCoroutine(io, bus.nameHasOwner("app")));

  // Posted while still subscribed, but the subscription ends before the loop runs, so "3" is
  // recorded as posted and never heard.
  bus.post("a", "3");
  posts.reset();
  // The first run ended for lack of work, which leaves the io_context stopped; without a restart
  // the next run would return at once.
  io.restart();
  io.run();
  EXPECT_EQ(heard, std::vector<std::string>{"1"});
  EXPECT_EQ(bus.posted(), (std::vector<FakeBus::Posted>{{"a", "1"}, {"b", "2"}, {"a", "3"}}));
}

TEST(FakeBus, FlushFailsWhileScriptedTo) {
  asio::io_context io;
  FakeBus bus;
  testing::runCoroutine(io, bus.flush());
  bus.failFlushes("Gone");
  EXPECT_THROW(testing::runCoroutine(io, bus.flush()), BrindletError);
}

}  // namespace
}  // namespace brindlet
