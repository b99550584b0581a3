// Suspending and keeping awake against a logind and a screen saver of the test's own on a
// private bus: each inhibitor is a pipe whose other end the test watches, so a lock that is
// let go shows as the pipe's end of file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <vector>

#include "base/brindlet_error.h"
#include "base/unique_fd.h"
#include "linux/logind_power_control.h"
#include "system/support/bus_test_support.h"
#include "system/support/fake_bus_service.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::awaitOn;
using testing::runUntil;

constexpr const char* manager = "org.freedesktop.login1.Manager";
constexpr const char* screenSaver = "org.freedesktop.ScreenSaver";

// Looks without waiting. The read end of a pipe reports a hang-up once the last copy of its write
// end is closed, which is how letting go of a lock shows here.
bool released(const UniqueFd& lock) {
  pollfd watched{.fd = lock.get(), .events = POLLIN, .revents = 0};
  return poll(&watched, 1, 0) == 1 && (watched.revents & (POLLHUP | POLLIN)) != 0;
}

// Plays both services and records what they are asked. The records are declared before the two
// services, so they exist before a call can come in and outlive the services whose callbacks write
// to them.
struct Power {
  explicit Power(asio::io_context& io)
      : logind(io, "org.freedesktop.login1", "/org/freedesktop/login1",
               [this](sd_bus_message* call) { return answerLogind(call); }),
        saver(io, screenSaver, "/org/freedesktop/ScreenSaver",
              [this](sd_bus_message* call) { return answerScreenSaver(call); }) {}

  // Asks each pipe anew, so the count follows locks let go since the last look.
  std::size_t held() const {
    std::size_t count = 0;
    for (const auto& lock : locks) count += released(*lock) ? 0 : 1;
    return count;
  }

  int answerLogind(sd_bus_message* call) {
    if (sd_bus_message_is_method_call(call, manager, "Suspend") > 0) {
      // sd-bus reads a boolean into an int. The -1 would stay if the message couldn't be read, and
      // so differs from both false and true.
      int interactive = -1;
      sd_bus_message_read(call, "b", &interactive);
      suspends.push_back(interactive);
      sd_bus_reply_method_return(call, "");
      return 1;
    }
    // 0 tells sd-bus that the call wasn't handled here, 1 that it was.
    if (sd_bus_message_is_method_call(call, manager, "Inhibit") <= 0) return 0;
    const char* what = nullptr;
    const char* who = nullptr;
    const char* why = nullptr;
    const char* mode = nullptr;
    sd_bus_message_read(call, "ssss", &what, &who, &why, &mode);
    inhibits.push_back(std::string(what) + " " + who + " " + mode);
    int ends[2];
    if (pipe(ends) != 0) return 0;
    // The test keeps the read end and sends the write end as the lock.
    locks.push_back(std::make_unique<UniqueFd>(ends[0]));
    sd_bus_reply_method_return(call, "h", ends[1]);
    // sd-bus puts a duplicate into the reply. This copy has to be closed, or the pipe would never
    // hang up and the lock would seem held for good.
    close(ends[1]);
    return 1;
  }

  int answerScreenSaver(sd_bus_message* call) {
    if (sd_bus_message_is_method_call(call, screenSaver, "Inhibit") > 0) {
      // Counted up before it is sent, so the first cookie is 1 and the numbers in uninhibited tell
      // which request was withdrawn.
      sd_bus_reply_method_return(call, "u", ++cookies);
      return 1;
    }
    if (sd_bus_message_is_method_call(call, screenSaver, "UnInhibit") > 0) {
      std::uint32_t cookie = 0;
      sd_bus_message_read(call, "u", &cookie);
      uninhibited.push_back(cookie);
      sd_bus_reply_method_return(call, "");
      return 1;
    }
    return 0;
  }

  std::vector<int> suspends;
  std::vector<std::string> inhibits;
  std::vector<std::unique_ptr<UniqueFd>> locks;
  std::uint32_t cookies = 0;
  std::vector<std::uint32_t> uninhibited;
  testing::FakeBusService logind;
  testing::FakeBusService saver;
};

std::shared_ptr<LogindPowerControl> control() {
  // Both services sit on the test's session bus.
  auto bus = std::make_shared<LazyBusClient>(SdBusConnection::Kind::session);
  return LogindPowerControl::make(bus, bus, nullptr);
}

TEST(LogindPowerControl, SuspendsAndKeepsOneLockAtATime) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  Power power(io);
  // The qualified name is needed: the variable being declared already hides the function of the
  // same name.
  auto control = ::brindlet::control();

  awaitOn(io, control->suspend());
  EXPECT_EQ(power.suspends, std::vector<int>{0});

  awaitOn(io, control->keepAwake(60s));
  awaitOn(io, control->keepAwake(90s));  // replaces the first period
  // Two periods took two locks, of which only the second is still held; cookie 1, the first
  // period's, was given back to the screen saver.
  ASSERT_EQ(power.locks.size(), 2u);
  EXPECT_TRUE(released(*power.locks[0]));
  EXPECT_FALSE(released(*power.locks[1]));
  EXPECT_EQ(power.inhibits[0], "sleep:idle Brindlet block");
  EXPECT_EQ(power.uninhibited, std::vector<std::uint32_t>{1});

  awaitOn(io, control->stopKeepingAwake());
  awaitOn(io, control->stopKeepingAwake());  // nothing held: no failure
  EXPECT_EQ(power.held(), 0u);
  // The first stop gave back cookie 2, and the second had nothing to withdraw and added no call.
  EXPECT_EQ(power.uninhibited, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_THROW(awaitOn(io, control->displayOff()), BrindletError);
}

// The calls are started without waiting for one another, so each may begin while an earlier one
// still awaits an answer. What counts at the end is the call started last.
TEST(LogindPowerControl, StartsAndStopsThatOverlapLeaveAtMostOneLockAndAStopLast) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  Power power(io);
  auto control = ::brindlet::control();
  int ended = 0;
  // Counts failed calls as well as finished ones, so waiting for the number can't hang on an
  // error.
  auto count = [&](std::exception_ptr) { ++ended; };
  for (int round = 0; round < 3; ++round) {
    asio::co_spawn(io, control->keepAwake(60s), count);
    asio::co_spawn(io, control->keepAwake(60s), count);
    asio::co_spawn(io, control->stopKeepingAwake(), count);
  }
  asio::co_spawn(io, control->keepAwake(60s), count);
  // Three rounds of three calls and one more make 10.
  ASSERT_TRUE(runUntil(io, [&] { return ended == 10; }));
  EXPECT_EQ(power.held(), 1u);
  // Each keepAwake took a lock of its own, 3 x 2 + 1 = 7, and all but one have been let go.
  EXPECT_EQ(power.locks.size(), 7u);

  asio::co_spawn(io, control->keepAwake(60s), count);
  // The stop is started while the keepAwake before it may not have its lock yet, and still nothing
  // may be held afterwards.
  asio::co_spawn(io, control->stopKeepingAwake(), count);
  ASSERT_TRUE(runUntil(io, [&] { return ended == 12; }));
  EXPECT_EQ(power.held(), 0u);
}

TEST(LogindPowerControl, ThePeriodsEndLetsGo) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  Power power(io);
  auto control = ::brindlet::control();
  awaitOn(io, control->keepAwake(1s));
  EXPECT_EQ(power.held(), 1u);
  // Waits for both halves of letting go, the pipe's end and the screen saver's UnInhibit, as they
  // reach the test separately.
  EXPECT_TRUE(runUntil(io, [&] { return power.held() == 0 && power.uninhibited.size() == 1; }));
  // The period's end still awaits the screen saver's answer: the next turn comes after it.
  awaitOn(io, control->stopKeepingAwake());
  // Still one: the stop after the period's end must not withdraw the same cookie again.
  EXPECT_EQ(power.uninhibited.size(), 1u);
}

}  // namespace
}  // namespace brindlet
