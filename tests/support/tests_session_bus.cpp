/*
 * Asks the session bus named in the environment which services it could start and, unless the
 * answer is the bus itself alone, replaces this process with dbus-run-session, which runs the same
 * program again on a bus from the tests' configuration. A marker in the environment crosses that
 * restart, so a second failed check ends the run with 70 instead of looping.
 */
#include "support/tests_session_bus.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace brindlet::testing {
namespace {

// Set for the test program run again on the tests' bus, so that a bus that still isn't one
// fails the run instead of starting yet another.
constexpr const char* rerunOnTheTestsBus = "BRINDLET_TESTS_BUS_RERUN";

// Frees the strings and the list, so the caller must not touch them afterwards; the loop goes on
// after a mismatch to free the rest. A null or empty list counts as alone, which is why the caller
// also checks that the bus answered.
bool namesAreTheBusAlone(char** names) {
  bool alone = true;
  for (char** name = names; name != nullptr && *name != nullptr; ++name) {
    if (std::strcmp(*name, "org.freedesktop.DBus") != 0) alone = false;
    std::free(*name);
  }
  std::free(static_cast<void*>(names));
  return alone;
}

}  // namespace

bool onABusThatStartsNoService() {
  // Only the address named: with none, sd-bus and libdbus would take the user's own bus.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') return false;
  sd_bus* bus = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  char** names = nullptr;
  // The chain stops at the first failure, leaving later pointers null, which the cleanup below
  // accepts.
  const bool answered = sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, address) >= 0 &&
                        sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0 &&
                        sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "ListActivatableNames", &error,
                                           &reply, "") >= 0 &&
                        sd_bus_message_read_strv(reply, &names) >= 0;
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  sd_bus_flush_close_unref(bus);
  const bool alone = namesAreTheBusAlone(names);
  return answered && alone;
}

void ensureTheTestsSessionBus(char** argv) {
  const bool rerun = std::getenv(rerunOnTheTestsBus) != nullptr;
  // Removed before the tests run, so that programs they start don't inherit it.
  unsetenv(rerunOnTheTestsBus);
  if (onABusThatStartsNoService()) return;
  if (rerun) {
    std::fprintf(stderr, "The tests' session bus (%s) can start services of the machine's.\n",
                 BRINDLET_SESSION_BUS_CONFIG);
    std::exit(70);
  }
  std::error_code unknown;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", unknown).string();
  if (self.empty()) self = argv[0];
  std::string config = std::string("--config-file=") + BRINDLET_SESSION_BUS_CONFIG;
  // These pointers lead into self and config, which must stay unchanged until execvp.
  std::vector<char*> command{const_cast<char*>("dbus-run-session"), config.data(),
                             const_cast<char*>("--"), self.data()};
  for (char** argument = argv + 1; *argument != nullptr; ++argument) command.push_back(*argument);
  command.push_back(nullptr);
  setenv(rerunOnTheTestsBus, "1", 1);
  // Returns only on failure, with errno saying why.
  execvp(command[0], command.data());
  std::fprintf(stderr, "The tests couldn't start a session bus of their own (dbus-run-session: %s).\n",
               std::strerror(errno));
  std::exit(70);
}

}  // namespace brindlet::testing
