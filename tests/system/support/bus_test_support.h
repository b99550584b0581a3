#pragma once
// What the bus tests share: driving an io_context until something has happened, and a second
// connection to the test's private session bus that owns well-known names, as another app's
// would.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <signal.h>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <cstdlib>
#include <functional>
#include <string>

namespace brindlet::testing {

// Runs the context until `done` holds, for at most `limit`; gives whether it came to hold.
inline bool runUntil(asio::io_context& io, const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  io.restart();
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    io.run_for(std::chrono::milliseconds(5));
    io.restart();
  }
  return true;
}

// Runs the coroutine on the context until it has ended (a bus connection's watches keep the
// context busy, so running it until it has no work would never end), and gives its result.
template <class T>
T awaitOn(asio::io_context& io, asio::awaitable<T> coroutine) {
  std::optional<std::exception_ptr> ended;
  std::optional<T> result;
  asio::co_spawn(io, std::move(coroutine), [&](std::exception_ptr error, T value) {
    ended = error;
    if (!error) result.emplace(std::move(value));
  });
  if (!runUntil(io, [&] { return ended.has_value(); })) throw std::logic_error("no end in sight");
  if (*ended) std::rethrow_exception(*ended);
  return std::move(*result);
}

inline void awaitOn(asio::io_context& io, asio::awaitable<void> coroutine) {
  std::optional<std::exception_ptr> ended;
  asio::co_spawn(io, std::move(coroutine), [&](std::exception_ptr error) { ended = error; });
  if (!runUntil(io, [&] { return ended.has_value(); })) throw std::logic_error("no end in sight");
  if (*ended) std::rethrow_exception(*ended);
}

inline bool hasSessionBus() { return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

#define BRINDLET_REQUIRE_SESSION_BUS()                                              \
  do {                                                                              \
    if (!::brindlet::testing::hasSessionBus())                                      \
      GTEST_SKIP() << "needs a session bus: run the tests under dbus-run-session";  \
  } while (false)

// A session bus of the test's own while it lives: tests that start hosts and apps on the bus
// must not hear those of other test processes that share the outer bus. Like the outer one, it
// starts none of the machine's services; given a folder, it lists the services whose files the
// test put there as activatable (the folder also takes the bus's configuration).
class PrivateSessionBus {
 public:
  explicit PrivateSessionBus(const std::filesystem::path& services = {}) {
    if (const char* outer = std::getenv("DBUS_SESSION_BUS_ADDRESS")) outer_ = outer;
    std::string config = BRINDLET_SESSION_BUS_CONFIG;
    if (!services.empty()) {
      config = (services / "session-bus.conf").string();
      std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><include>" BRINDLET_SESSION_BUS_CONFIG "</include><servicedir>"
                            << services.string() << "</servicedir></busconfig>\n";
    }
    const std::string command = "dbus-daemon --config-file='" + config + "' --fork --print-address=1 --print-pid=1";
    FILE* daemon = popen(command.c_str(), "r");
    char line[1024];
    std::string address;
    if (daemon != nullptr && std::fgets(line, sizeof line, daemon) != nullptr) address = line;
    if (daemon != nullptr && std::fgets(line, sizeof line, daemon) != nullptr) pid_ = std::atoi(line);
    if (daemon != nullptr) pclose(daemon);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    if (address.empty() || pid_ <= 0) ADD_FAILURE() << "couldn't start a dbus-daemon";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~PrivateSessionBus() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (outer_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", outer_->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

 private:
  std::optional<std::string> outer_;
  pid_t pid_ = 0;
};

// A plain blocking connection that owns a well-known name while it lives.
class NameOwner {
 public:
  explicit NameOwner(const std::string& name) {
    if (sd_bus_open_user(&bus_) < 0 || sd_bus_request_name(bus_, name.c_str(), 0) < 0) {
      ADD_FAILURE() << "couldn't own " << name;
    }
  }
  ~NameOwner() { sd_bus_flush_close_unref(bus_); }
  NameOwner(const NameOwner&) = delete;
  NameOwner& operator=(const NameOwner&) = delete;

 private:
  sd_bus* bus_ = nullptr;
};

}  // namespace brindlet::testing
