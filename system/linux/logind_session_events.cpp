/*
 * Turns logind's signals into the events "sleep", "wake", "screenLocked" and "screenUnlocked".
 * watch() subscribes to sleep at once and starts a coroutine that finds the session's object path,
 * reads the lock state and then subscribes to its changes. The subscriptions sit in a shared
 * vector that the coroutine refers to weakly, so it adds none once the owner is gone.
 */
#include "linux/logind_session_events.h"

#include <unistd.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace brindlet {

namespace {

constexpr const char* login1 = "org.freedesktop.login1";
constexpr const char* login1Path = "/org/freedesktop/login1";
constexpr const char* login1ManagerInterface = "org.freedesktop.login1.Manager";
constexpr const char* sessionInterface = "org.freedesktop.login1.Session";

// An error reply or an empty one gives nullopt; watchLock() then ends, and only sleep and wake are
// reported.
asio::awaitable<std::optional<std::string>> sessionPath(std::shared_ptr<BusClient> bus) {
  const char* id = std::getenv("XDG_SESSION_ID");
  const std::string sessionId = id != nullptr ? id : "";
  auto byId = [sessionId](sd_bus_message* call) {
    return sd_bus_message_append(call, "s", sessionId.c_str());
  };
  auto byProcess = [](sd_bus_message* call) {
    return sd_bus_message_append(call, "u", static_cast<uint32_t>(getpid()));
  };
  auto ask = sessionId.empty()
                 ? bus->call(login1, login1Path, login1ManagerInterface, "GetSessionByPID", byProcess)
                 : bus->call(login1, login1Path, login1ManagerInterface, "GetSession", byId);
  BusValue::List reply;
  try {
    reply = co_await std::move(ask);
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
  if (reply.empty()) co_return std::nullopt;
  co_return reply.front().text();
}

asio::awaitable<void> watchLock(std::shared_ptr<BusClient> bus, asio::any_io_executor executor,
                                std::function<void(std::string)> handler,
                                std::weak_ptr<std::vector<BusSubscription>> weakSubscriptions) {
  auto findPath = sessionPath(bus);
  const std::optional<std::string> path = co_await std::move(findPath);
  if (!path) co_return;
  // The last known state, shared with the callback. When the first reading fails it stays empty,
  // so the first value announced counts as a change, even a false.
  auto locked = std::make_shared<std::optional<bool>>();
  try {
    const BusValue hint = co_await bus->property(login1, *path, sessionInterface, "LockedHint");
    *locked = hint.boolean();
  } catch (const std::exception&) {
  }
  // Locked only after the awaits, so a slow answer from logind doesn't keep the subscriptions
  // alive.
  auto subscriptions = weakSubscriptions.lock();
  if (!subscriptions) co_return;
  subscriptions->push_back(bus->watchProperties(
      login1, *path, sessionInterface, executor,
      [handler, locked](std::string, BusValue::Dict changed) {
        const auto found = changed.find("LockedHint");
        // An update may carry only other properties of the session.
        if (found == changed.end()) return;
        const std::optional<bool> now = found->second.boolean();
        // With true as the last state, another true is dropped, while false is stored and reported
        // as "screenUnlocked".
        if (!now || *now == *locked) return;
        *locked = now;
        handler(*now ? "screenLocked" : "screenUnlocked");
      }));
}

}  // namespace

void LogindSessionEvents::watch(asio::any_io_executor executor,
                                std::function<void(std::string)> handler) {
  if (!bus_) return;
  subscriptions_->push_back(bus_->watchSignals(
      BusClient::signalRule(login1, login1Path, login1ManagerInterface, "PrepareForSleep"), executor,
      [handler](BusValue::List arguments) {
        // logind sends true just before the computer sleeps and false after it wakes.
        if (arguments.empty() || !arguments[0].boolean()) return;
        handler(*arguments[0].boolean() ? "sleep" : "wake");
      }));
  asio::co_spawn(executor, watchLock(bus_, executor, handler, subscriptions_), asio::detached);
}

}  // namespace brindlet
