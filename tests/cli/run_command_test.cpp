// `brindlet run` against a stand-in application on a session bus of the test's own: one that
// quits while the run goes on.
#include <gtest/gtest.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "agents/agent_run.h"
#include "base/app_info.h"
#include "bus/session_bus.h"
#include "cli/sandbox.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using testing::printed;

// Owns the application's name and, once asked to run a macro, answers other askers' requests
// every 10 ms (when `answersOthers`) until it leaves the bus a second later without answering.
class QuittingApplication {
 public:
  explicit QuittingApplication(bool answersOthers)
      : bus_(openSessionBus(io_.get_executor())), strand_(asio::make_strand(io_)), timer_(strand_) {
    owner_.emplace(std::string(AppInfo::bundleID));
    requests_ = bus_->observe(std::string(AppInfo::agentRunRequest), strand_, [this, answersOthers](std::string object) {
      if (!AgentRun::Request::decode(object) || quitAt_) return;
      quitAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      tick(answersOthers);
    });
    // A round trip: the observation is in place after it.
    testing::awaitOn(io_, bus_->nameHasOwner("org.freedesktop.DBus"));
    io_.restart();
    serving_ = std::thread([this] { io_.run(); });
  }
  ~QuittingApplication() {
    work_.reset();
    io_.stop();
    serving_.join();
  }
  QuittingApplication(const QuittingApplication&) = delete;
  QuittingApplication& operator=(const QuittingApplication&) = delete;

 private:
  void tick(bool answersOthers) {
    if (std::chrono::steady_clock::now() >= *quitAt_) {
      owner_.reset();
      return;
    }
    if (answersOthers) {
      bus_->post(std::string(AppInfo::agentRunResponse),
                 AgentRun::Answer{"someone else's", "success", {}, {}, "Other", {}}.encode());
    }
    timer_.expires_after(std::chrono::milliseconds(10));
    timer_.async_wait([this, answersOthers](std::error_code error) {
      if (!error) tick(answersOthers);
    });
  }

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
  std::shared_ptr<Bus> bus_;
  asio::strand<asio::io_context::executor_type> strand_;
  asio::steady_timer timer_;
  std::optional<testing::NameOwner> owner_;
  BusSubscription requests_;
  std::optional<std::chrono::steady_clock::time_point> quitAt_;
  std::thread serving_;
};

// The command ends once the application has gone, with a sentence, whatever else it hears
// meanwhile; without that it would wait its whole 90 seconds.
TEST(RunCommand, EndsWhenTheApplicationQuitsMidRun) {
  for (const bool answersOthers : {false, true}) {
    SCOPED_TRACE(answersOthers ? "answering others" : "quiet");
    testing::PrivateSessionBus privateBus;
    const QuittingApplication application(answersOthers);
    const testing::Sandbox sandbox;
    EXPECT_EQ(sandbox.run({"run", "Slow"}, std::nullopt,
                          {"DBUS_SESSION_BUS_ADDRESS=" + std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS"))}),
              printed("", "Brindlet quit before \u201CSlow\u201D finished.\n", 1));
  }
}

}  // namespace
}  // namespace brindlet
