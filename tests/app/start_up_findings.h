#pragma once
// What the tests of start-up's problems share: the system monitors over stand-in ports, given a
// macro whose "New Mail" trigger they can't watch (which they tell as start-up first configures
// them), and a hold on the services' thread that keeps them from coming round until the test
// lets it go (or five seconds pass).
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include <asio/post.hpp>

#include "app/app_fixture.h"
#include "monitors/mail_monitor.h"
#include "monitors/system_monitors.h"
#include "support/named_macro.h"
#include "system/fakes/fake_calendar.h"
#include "system/fakes/fake_ports.h"

namespace brindlet::testing {

// A switched-on macro started by new mail.
inline Macro startedByMail() {
  Macro macro = named("On Mail");
  macro.triggers = {TriggerConfig{.type = "mail"}};
  return macro;
}

// For the fixture's moreServices: the services its start() makes include the monitors.
inline std::function<void(ApplicationServices&, const ApplicationCallbacks&, asio::any_io_executor)> withMonitors() {
  return [](ApplicationServices& services, const ApplicationCallbacks& callbacks, asio::any_io_executor executor) {
    services.monitors = SystemMonitors::create(
        executor,
        MonitorPorts{.frontWindow = std::make_shared<FakeFrontWindow>(),
                     .calendar = std::make_shared<FakeCalendar>(),
                     .now = [] { return std::chrono::system_clock::now(); }},
        callbacks.monitorEvent);
    services.monitors->setOnProblem(callbacks.monitorProblem);
  };
}

// Holds the services' thread from the moment it is made.
class HeldServices {
 public:
  explicit HeldServices(asio::any_io_executor services) {
    asio::post(services, [go = go_.get_future().share()] { go.wait_for(std::chrono::seconds(5)); });
  }
  ~HeldServices() { release(); }
  HeldServices(const HeldServices&) = delete;
  HeldServices& operator=(const HeldServices&) = delete;

  void release() {
    if (!released_) go_.set_value();
    released_ = true;
  }

 private:
  std::promise<void> go_;
  bool released_ = false;
};

}  // namespace brindlet::testing
