// One message posted in the bus's own protocol: where the address leads, and what a listener
// through the full client hears.
#include <gtest/gtest.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bus/session_bus.h"
#include "bus/wire_signal.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using Clock = std::chrono::steady_clock;

// Each row expects the socket name a connect would need, or nothing where the address has no
// usable unix entry. An abstract name gets a leading zero byte, `%20` decodes to a space, and
// `guid` is skipped whether it stands before or after the path. With several entries split by `;`,
// the tcp one is passed over for the unix one behind it.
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
  // The old value is copied into a string before setenv runs, because the pointer getenv returns
  // may stop being valid once the variable is overwritten.
  explicit AddressFor(const char* address) {
    if (const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = saved;
    setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
  }
  ~AddressFor() {
    // An empty `saved_` means the variable wasn't set at all, so it is removed again rather than
    // left behind as an empty string.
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
  // This address parses to a socket path, but nothing exists there, so the failure comes from
  // connecting and not from reading the address.
  const AddressFor nowhere("unix:path=/nonexistent/brindlet-bus");
  EXPECT_EQ(WireSignal::post("brindlet.test.wire", "{}", Clock::now() + std::chrono::seconds(1)),
            WireSignal::Outcome::unreachable);
  EXPECT_EQ(WireSignal::ask("org.freedesktop.DBus", "brindlet.test.wire", "{}", "brindlet.test.answer",
                             [](std::string_view) { return true; }, Clock::now() + std::chrono::seconds(1))
                .kind,
            WireSignal::Asked::Kind::unreachable);
  // An address without a unix entry gives no socket to connect to. `other` is built while
  // `nowhere` still stands and is destroyed first, so it puts back the address of `nowhere`, which
  // then puts back the one from before the test.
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
  // The handler keeps its own share of `heard`. It runs only while this thread runs `io`, so the
  // vector needs no lock.
  BusSubscription listening = receiver->observe("brindlet.test.wire", strand, [heard](std::string object) {
    heard->push_back(std::move(object));
  });
  // Waiting for a reply on the connection that subscribed lets the subscription reach the bus
  // before the first post. The bus doesn't keep signals for later listeners, so one sent too early
  // would be lost.
  testing::awaitOn(io, receiver->nameHasOwner("org.freedesktop.DBus"));

  // Texts of every length the marshalling pads differently, non-ASCII, and one of 100 KB.
  const std::vector<std::string> objects{"", "a", "ab", "abc", "{\"title\":\"caf\u00E9 \u201Cdone\u201D\"}",
                                         std::string(100000, 'x')};
  // post() reports its outcome without `io` running, so the messages queue up for the receiver and
  // are heard only once runUntil() below runs the context.
  for (const std::string& object : objects) {
    EXPECT_EQ(WireSignal::post("brindlet.test.wire", object, Clock::now() + std::chrono::seconds(2)),
              WireSignal::Outcome::posted);
  }
  ASSERT_TRUE(testing::runUntil(io, [&] { return heard->size() == objects.size(); }));
  // Comparing whole vectors checks the order of arrival as well as the text, including the empty
  // first message.
  EXPECT_EQ(*heard, objects);
}

// A question goes out only to a program that runs, and of the answers that come back the one
// asked for is picked, whatever its length.
TEST(WireSignal, AQuestionIsAskedOnlyOfARunningProgramAndItsOwnAnswerIsPicked) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto responder = openSessionBus(io.get_executor());
  auto strand = asio::make_strand(io);
  auto heard = std::make_shared<std::vector<std::string>>();
  // Every question gets two answers, the foreign one first. For the question "a" these are
  // "someone else's" and "a answered", so a caller that took the first answer it heard would fail
  // the test.
  BusSubscription answering = responder->observe("brindlet.test.question", strand, [responder, heard](std::string object) {
    heard->push_back(object);
    responder->post("brindlet.test.answer", "someone else's");
    responder->post("brindlet.test.answer", object + " answered");
  });
  testing::awaitOn(io, responder->nameHasOwner("org.freedesktop.DBus"));
  // awaitOn() has already run this context and may have left it stopped, in which case run() would
  // return at once without the restart.
  io.restart();
  // The guard keeps run() from returning while no handler is queued between two questions.
  auto work = asio::make_work_guard(io);
  // ask() blocks the test's thread until it has a result, so the responder must be served on
  // another thread or no answer could be sent.
  std::thread serving([&io] { io.run(); });

  const auto ours = [](std::string_view object) { return object.ends_with(" answered"); };
  // A function rather than a fixed moment, so that each question gets its own five seconds.
  const auto soon = [] { return Clock::now() + std::chrono::seconds(5); };
  const std::vector<std::string> questions{"a", "ab", std::string(100000, 'x')};
  for (const std::string& question : questions) {
    // The bus owns the name `org.freedesktop.DBus` itself, so the check for a running owner
    // passes, although the answers come from the responder's connection.
    const WireSignal::Asked asked =
        WireSignal::ask("org.freedesktop.DBus", "brindlet.test.question", question, "brindlet.test.answer", ours, soon());
    EXPECT_EQ(asked.kind, WireSignal::Asked::Kind::answered);
    EXPECT_EQ(asked.object, question + " answered");
  }
  EXPECT_EQ(WireSignal::ask("org.brindlet.Test.NobodyOwnsThis", "brindlet.test.question", "never",
                            "brindlet.test.answer", ours, soon())
                .kind,
            WireSignal::Asked::Kind::nobody);
  // The addressee exists but nobody observes this signal, so only the deadline of 300 ms can end
  // the wait.
  EXPECT_EQ(WireSignal::ask("org.freedesktop.DBus", "brindlet.test.unanswered", "x", "brindlet.test.answer", ours,
                            Clock::now() + std::chrono::milliseconds(300))
                .kind,
            WireSignal::Asked::Kind::late);

  work.reset();
  io.stop();
  serving.join();
  // Once the thread is joined nothing else writes to `heard`. The exact match also shows that
  // "never", addressed to a name without an owner, was not sent to the listener.
  EXPECT_EQ(*heard, questions);
}

// The deadline is the question's, not each message's: others' answers that keep coming don't
// put it off.
TEST(WireSignal, AQuestionIsLateAtItsDeadlineWhileOtherAnswersKeepComing) {
  BRINDLET_REQUIRE_SESSION_BUS();
  asio::io_context io;
  auto responder = openSessionBus(io.get_executor());
  testing::awaitOn(io, responder->nameHasOwner("org.freedesktop.DBus"));
  // Someone else's answer every 20 ms, for at most 10 s.
  std::atomic<bool> stillAnswering = true;
  asio::steady_timer every(io);
  int left = 500;
  // The function reposts itself through the timer. `left` starts at 500, so 500 messages go out
  // and the call after them, about 10 s in, clears `stillAnswering`. It refers to locals of the
  // test, so the serving thread must be joined before they go.
  std::function<void()> answerAgain = [&] {
    if (left-- == 0) {
      stillAnswering = false;
      return;
    }
    responder->post("brindlet.test.late", "someone else's");
    every.expires_after(std::chrono::milliseconds(20));
    every.async_wait([&](std::error_code error) {
      if (!error) answerAgain();
    });
  };
  // The first round runs here, before the thread starts, and arms the timer. That pending wait
  // then keeps run() busy without a work guard.
  answerAgain();
  io.restart();
  std::thread serving([&io] { io.run(); });

  const WireSignal::Asked asked =
      WireSignal::ask("org.freedesktop.DBus", "brindlet.test.unheard", "x", "brindlet.test.late",
                      [](std::string_view object) { return object == "ours"; }, Clock::now() + std::chrono::milliseconds(300));
  EXPECT_EQ(asked.kind, WireSignal::Asked::Kind::late);
  // Answers were still being sent when ask() returned, so it was the deadline that ended the wait
  // and not the stream running dry.
  EXPECT_TRUE(stillAnswering);
  io.stop();
  serving.join();
}

// An owner that leaves the bus before it answers ends the wait, long before the deadline; so
// does one that leaves while others' answers keep coming.
TEST(WireSignal, AQuestionEndsWhenTheOwnerLeavesBeforeAnswering) {
  BRINDLET_REQUIRE_SESSION_BUS();
  for (const bool othersAnswered : {false, true}) {
    SCOPED_TRACE(othersAnswered ? "others answered" : "quiet");
    const std::string name = "org.brindlet.Test.Leaving" + std::string(othersAnswered ? "Busy" : "Quiet");
    // An optional, so that the handler can give up the name in the middle of the test by
    // destroying its owner.
    std::optional<testing::NameOwner> owner;
    owner.emplace(name);
    asio::io_context io;
    auto responder = openSessionBus(io.get_executor());
    auto strand = asio::make_strand(io);
    // The name is released only after the question has arrived, so ask() has already found an
    // owner. In the busy round 20 foreign answers are posted first, and the departure has to be
    // noticed among them.
    BusSubscription leaving = responder->observe("brindlet.test.leave", strand, [&](std::string) {
      if (othersAnswered) {
        for (int i = 0; i < 20; ++i) responder->post("brindlet.test.left", "someone else's");
      }
      owner.reset();
    });
    testing::awaitOn(io, responder->nameHasOwner("org.freedesktop.DBus"));
    io.restart();
    auto work = asio::make_work_guard(io);
    std::thread serving([&io] { io.run(); });

    // The deadline of 10 s is far off, so a departure that went unnoticed would come back as
    // `late` instead of `left`.
    const WireSignal::Asked asked = WireSignal::ask(name, "brindlet.test.leave", "x", "brindlet.test.left",
                                                    [](std::string_view object) { return object == "ours"; },
                                                    Clock::now() + std::chrono::seconds(10));
    EXPECT_EQ(asked.kind, WireSignal::Asked::Kind::left);
    work.reset();
    io.stop();
    serving.join();
    // Read after the join, since the handler resets `owner` on the serving thread. An empty
    // optional shows that the question really reached the handler.
    EXPECT_FALSE(owner.has_value());
  }
}

}  // namespace
}  // namespace brindlet
