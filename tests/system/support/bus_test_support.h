#pragma once
// What the bus tests share: driving an io_context until something has happened, and a second
// connection to the test's private session bus that owns well-known names, as another app's
// would.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <exception>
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
