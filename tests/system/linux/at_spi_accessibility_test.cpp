// The accessibility switch is read once and then followed through its change signal.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <asio/io_context.hpp>
#include <atomic>
#include <chrono>
#include <thread>

#include "linux/at_spi_accessibility.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

using testing::awaitOn;
using testing::runUntil;

// The accessibility bus's switch, served from a thread of its own: counts its readings and,
// when told, turns itself on and says so.
class AccessibilitySwitch {
 public:
  AccessibilitySwitch() {
    if (sd_bus_open_user(&bus_) < 0 ||
        sd_bus_add_object(bus_, nullptr, "/org/a11y/bus", answer, this) < 0 ||
        sd_bus_request_name(bus_, "org.a11y.Bus", 0) < 0) {
      ADD_FAILURE() << "couldn't serve the accessibility switch";
    }
    serving_ = std::thread([this] {
      while (!stop_) {
        while (sd_bus_process(bus_, nullptr) > 0) {
        }
        if (switchOn_.exchange(false)) {
          enabled_ = true;
          sd_bus_emit_signal(bus_, "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                             "PropertiesChanged", "sa{sv}as", "org.a11y.Status", 1, "IsEnabled",
                             "b", 1, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~AccessibilitySwitch() {
    stop_ = true;
    serving_.join();
    sd_bus_flush_close_unref(bus_);
  }

  void turnOn() { switchOn_ = true; }
  int readings() const { return readings_; }

 private:
  // Properties.Get of IsEnabled; anything else is left unanswered.
  static int answer(sd_bus_message* call, void* self, sd_bus_error*) {
    if (!sd_bus_message_is_method_call(call, "org.freedesktop.DBus.Properties", "Get")) return 0;
    auto* served = static_cast<AccessibilitySwitch*>(self);
    ++served->readings_;
    return sd_bus_reply_method_return(call, "v", "b", static_cast<int>(served->enabled_));
  }

  sd_bus* bus_ = nullptr;
  std::thread serving_;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> switchOn_ = false;
  std::atomic<int> readings_ = 0;
  bool enabled_ = false;  // the serving thread's
};

TEST(AtSpiAccessibility, TheSwitchIsReadOnceThenFollowedThroughItsChangeSignal) {
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  auto client = BusClient::open(SdBusConnection::Kind::session, io.get_executor());
  AtSpiAccessibility accessibility(client);
  {
    AccessibilitySwitch served;
    EXPECT_FALSE(awaitOn(io, accessibility.isGranted()));
    EXPECT_FALSE(awaitOn(io, accessibility.isGranted()));
    EXPECT_EQ(served.readings(), 1);

    served.turnOn();
    EXPECT_TRUE(runUntil(io, [&] { return awaitOn(io, accessibility.isGranted()); }));
    EXPECT_EQ(served.readings(), 1);
  }
  // The accessibility bus went: nothing grants it now.
  EXPECT_TRUE(runUntil(io, [&] { return !awaitOn(io, accessibility.isGranted()); }));
}

}  // namespace
}  // namespace brindlet
