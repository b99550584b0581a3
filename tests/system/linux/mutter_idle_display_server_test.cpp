// Idle time in a Wayland session: from Mutter's IdleMonitor when it answers on the session bus,
// else from the X11 display.
#include <gtest/gtest.h>
#include <poll.h>
#include <systemd/sd-bus.h>

#include <asio/io_context.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "../fakes/fake_ports.h"
#include "linux/mutter_idle_display_server.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

// GNOME's compositor as far as idle time goes: GetIdletime answers in milliseconds, served on
// a thread of its own.
class FakeMutter {
 public:
  explicit FakeMutter(std::uint64_t idleMilliseconds) : idle_(idleMilliseconds) {
    if (sd_bus_open_user(&bus_) < 0 ||
        sd_bus_add_object(bus_, nullptr, "/org/gnome/Mutter/IdleMonitor/Core", &FakeMutter::answer,
                          this) < 0 ||
        sd_bus_request_name(bus_, "org.gnome.Mutter.IdleMonitor", 0) < 0) {
      ADD_FAILURE() << "couldn't stand in for Mutter";
    }
    serving_ = std::thread([this] {
      pollfd socket{.fd = sd_bus_get_fd(bus_), .events = POLLIN, .revents = 0};
      while (!stop_) {
        while (sd_bus_process(bus_, nullptr) > 0) {
        }
        ::poll(&socket, 1, 20);
      }
    });
  }
  ~FakeMutter() {
    stop_ = true;
    serving_.join();
    sd_bus_flush_close_unref(bus_);
  }
  FakeMutter(const FakeMutter&) = delete;
  FakeMutter& operator=(const FakeMutter&) = delete;

 private:
  static int answer(sd_bus_message* call, void* self, sd_bus_error*) {
    if (sd_bus_message_is_method_call(call, "org.gnome.Mutter.IdleMonitor", "GetIdletime") <= 0) {
      return 0;
    }
    return sd_bus_reply_method_return(call, "t", static_cast<FakeMutter*>(self)->idle_);
  }

  std::uint64_t idle_;
  sd_bus* bus_ = nullptr;
  std::atomic<bool> stop_ = false;
  std::thread serving_;
};

TEST(MutterIdleDisplayServer, IdleTimeComesFromMutterElseFromTheX11Display) {
  BRINDLET_REQUIRE_SESSION_BUS();
  testing::PrivateSessionBus privateBus;
  asio::io_context io;
  auto x11 = std::make_shared<testing::FakeDisplayServer>();
  x11->idle = 12.0;
  x11->monitors = 2;
  MutterIdleDisplayServer display(x11, BusClient::open(SdBusConnection::Kind::session,
                                                       io.get_executor()));
  EXPECT_EQ(testing::awaitOn(io, display.idleSeconds()), 12.0);  // no Mutter on this bus
  {
    FakeMutter mutter(90'500);
    EXPECT_EQ(testing::awaitOn(io, display.idleSeconds()), 90.5);
  }
  EXPECT_EQ(testing::awaitOn(io, display.monitorCount()), 2);
  EXPECT_EQ(testing::awaitOn(io, MutterIdleDisplayServer(x11, nullptr).idleSeconds()), 12.0);
}

}  // namespace
}  // namespace brindlet
