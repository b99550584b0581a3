// Whoever runs a test program, on whatever bus (a plain dbus-run-session lists the machine's
// service folders), its tests find a session bus that can start nothing of the machine's.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> activatableNames() {
  std::vector<std::string> found;
  sd_bus* bus = nullptr;
  char** acquired = nullptr;
  char** activatable = nullptr;
  if (sd_bus_open_user(&bus) >= 0 && sd_bus_list_names(bus, &acquired, &activatable) >= 0) {
    for (char** name = activatable; name != nullptr && *name != nullptr; ++name) found.emplace_back(*name);
  }
  for (char** list : {acquired, activatable}) {
    for (char** name = list; name != nullptr && *name != nullptr; ++name) std::free(*name);
    std::free(static_cast<void*>(list));
  }
  sd_bus_flush_close_unref(bus);
  return found;
}

TEST(TestsSessionBus, CanStartNothingButItself) {
  ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
  EXPECT_EQ(activatableNames(), std::vector<std::string>{"org.freedesktop.DBus"});
}

}  // namespace
