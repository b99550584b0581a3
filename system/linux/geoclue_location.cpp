/*
 * Gets the position from GeoClue over D-Bus, either as a stream of updates or as a single fix.
 * Both ways make a GeoClue client, subscribe to its LocationUpdated signal, start it, and then
 * read the location it may already have. Signals carry only the path of a location object, whose
 * coordinates take a further call. The stream's client is remembered so that stopUpdates can
 * remove it, while a generation number tells a start still in progress that it has been overtaken;
 * a single fix removes its own client at the end.
 */
#include "linux/geoclue_location.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <exception>
#include <optional>
#include <utility>

#include "base/app_info.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

constexpr const char* geoclueService = "org.freedesktop.GeoClue2";
constexpr const char* geoclueManagerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* geoclueManagerInterface = "org.freedesktop.GeoClue2.Manager";
constexpr const char* clientInterface = "org.freedesktop.GeoClue2.Client";
constexpr const char* locationInterface = "org.freedesktop.GeoClue2.Location";
constexpr const char* properties = "org.freedesktop.DBus.Properties";

// A client of this program's own, set up but not started. Throws when GeoClue refuses.
asio::awaitable<std::string> makeClient(std::shared_ptr<BusClient> bus, unsigned threshold) {
  // The client is configured before anyone calls Start on it, because GeoClue identifies the
  // program by DesktopId when it decides whether to let it start.
  auto create = bus->call(geoclueService, geoclueManagerPath, geoclueManagerInterface, "CreateClient");
  const BusValue::List made = co_await std::move(create);
  const std::string path = made.empty() ? std::string() : made[0].text().value_or("");
  if (path.empty()) throw BrindletError::message("GeoClue made no client");
  const std::string desktopID(AppInfo::bundleID);
  auto setID = bus->call(geoclueService, path, properties, "Set", [desktopID](sd_bus_message* call) {
    return sd_bus_message_append(call, "ssv", clientInterface, "DesktopId", "s", desktopID.c_str());
  });
  co_await std::move(setID);
  // The threshold is in metres: 40 holds back signals for smaller moves, while the 0 that
  // currentFix passes sets no minimum.
  auto setThreshold = bus->call(geoclueService, path, properties, "Set", [threshold](sd_bus_message* call) {
    return sd_bus_message_append(call, "ssv", clientInterface, "DistanceThreshold", "u", threshold);
  });
  co_await std::move(setThreshold);
  auto setAccuracy = bus->call(geoclueService, path, properties, "Set", [](sd_bus_message* call) {
    return sd_bus_message_append(call, "ssv", clientInterface, "RequestedAccuracyLevel", "u",
                                 static_cast<unsigned>(GeoClueLocation::streetAccuracy));
  });
  co_await std::move(setAccuracy);
  co_return path;
}

// Stops and removes a client; failures are dropped (GeoClue removes a client whose
// connection goes anyway).
asio::awaitable<void> dropClient(std::shared_ptr<BusClient> bus, std::string path) {
  // Stop and DeleteClient are tried separately, so a client that can't be stopped is still
  // deleted. The bus and path are taken by value because stopUpdates runs this detached, after its
  // own members have moved on.
  try {
    auto stop = bus->call(geoclueService, path, clientInterface, "Stop");
    co_await std::move(stop);
  } catch (const std::exception&) {
  }
  try {
    auto remove = bus->call(geoclueService, geoclueManagerPath, geoclueManagerInterface, "DeleteClient",
                            [path](sd_bus_message* call) {
                              return sd_bus_message_append(call, "o", path.c_str());
                            });
    co_await std::move(remove);
  } catch (const std::exception&) {
  }
}

// The fix a location object holds; nothing for "/" or when it can't be read.
asio::awaitable<std::optional<LocationFix>> readFix(std::shared_ptr<BusClient> bus,
                                                    std::string path) {
  // "/" is D-Bus's way of saying "no object", which GeoClue uses until it has a location.
  if (path.empty() || path == "/") co_return std::nullopt;
  try {
    auto all = bus->call(geoclueService, path, properties, "GetAll", [](sd_bus_message* call) {
      return sd_bus_message_append(call, "s", locationInterface);
    });
    const BusValue::List values = co_await std::move(all);
    if (values.empty()) co_return std::nullopt;
    const BusValue& fix = values[0];
    const auto latitude = fix["Latitude"].number();
    const auto longitude = fix["Longitude"].number();
    // Both coordinates are required, but a missing accuracy becomes 0 and doesn't cost the fix.
    if (!latitude || !longitude) co_return std::nullopt;
    co_return LocationFix{*latitude, *longitude, fix["Accuracy"].number().value_or(0)};
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

// An unreadable location gives an empty path, which callers treat like "/".
asio::awaitable<std::string> locationOf(std::shared_ptr<BusClient> bus, std::string client) {
  try {
    const BusValue location = co_await bus->property(geoclueService, client, clientInterface, "Location");
    co_return location.text().value_or("");
  } catch (const std::exception&) {
    co_return std::string();
  }
}

std::string updatedRule(const std::string& client) {
  return BusClient::signalRule(geoclueService, client, clientInterface, "LocationUpdated");
}

// The new location's path of a LocationUpdated signal.
std::string newLocation(const BusValue::List& arguments) {
  // The signal carries the old path first and the new one second; with fewer arguments the result
  // is empty, which readFix turns into no fix.
  return arguments.size() < 2 ? std::string() : arguments[1].text().value_or("");
}

}  // namespace

asio::awaitable<std::optional<int>> GeoClueLocation::availableAccuracy() {
  // Nothing means the level is unknown, because there is no bus, the call failed or the value
  // wasn't a number; it is not the same as a level of 0.
  if (!bus_) co_return std::nullopt;
  try {
    const BusValue level =
        co_await bus_->property(geoclueService, geoclueManagerPath, geoclueManagerInterface, "AvailableAccuracyLevel");
    if (auto number = level.integer()) co_return static_cast<int>(*number);
  } catch (const std::exception&) {
  }
  co_return std::nullopt;
}

void GeoClueLocation::watchAvailability(asio::any_io_executor executor,
                                        std::function<void()> handler) {
  // Subscriptions add up: a further call keeps the earlier handlers, which last as long as this
  // object.
  if (!bus_) return;
  availability_.push_back(bus_->watchProperties(
      geoclueService, geoclueManagerPath, geoclueManagerInterface, std::move(executor),
      [handler](std::string, BusValue::Dict changed) {
        // Changes of the manager's other properties don't reach the handler.
        if (changed.contains("AvailableAccuracyLevel")) handler();
      }));
  // GeoClue starting or going away changes what is available too.
  availability_.push_back(bus_->watchSignals(
      BusClient::signalRule("org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "NameOwnerChanged", geoclueService),
      executor, [handler](BusValue::List) { handler(); }));
}

void GeoClueLocation::startUpdates(asio::any_io_executor executor,
                                   std::function<void(LocationFix)> handler) {
  // Ends the earlier updates and raises the generation, so the number handed to follow() below
  // belongs to this start alone.
  stopUpdates();
  if (!bus_) return;
  updatesExecutor_ = executor;
  // The object must be owned by a shared_ptr: otherwise the weak pointer is empty and follow()
  // returns without doing anything.
  asio::co_spawn(executor, follow(weak_from_this(), generation_, executor, std::move(handler)),
                 asio::detached);
}

void GeoClueLocation::stopUpdates() {
  // Overtakes a follow() that is still making its client. If it began with generation 1 and this
  // makes it 2, it sees the difference when it wakes and drops the client itself, as
  // updatesClient_ is still empty here.
  ++generation_;
  updates_.reset();
  if (!updatesClient_.empty() && bus_) {
    // The exchange empties updatesClient_ at once, so a second stop doesn't drop the same client
    // again.
    asio::co_spawn(updatesExecutor_, dropClient(bus_, std::exchange(updatesClient_, {})),
                   asio::detached);
  }
}

asio::awaitable<void> GeoClueLocation::follow(std::weak_ptr<GeoClueLocation> weak,
                                              unsigned generation, asio::any_io_executor executor,
                                              std::function<void(LocationFix)> handler) {
  std::shared_ptr<BusClient> bus;
  // The object is locked only for a moment, so a pending call to GeoClue doesn't keep it alive.
  if (auto self = weak.lock()) bus = self->bus_;
  if (!bus) co_return;
  std::string client;
  try {
    client = co_await makeClient(bus, distanceThreshold);
  } catch (const std::exception&) {
    co_return;
  }
  // The object may have gone, or updates may have been stopped or restarted, while the client was
  // being made. Nobody else knows this client yet, so it has to be dropped here.
  auto self = weak.lock();
  if (!self || self->generation_ != generation) {
    co_await dropClient(bus, client);
    co_return;
  }
  self->updatesClient_ = client;
  auto deliver = [bus, executor, handler](std::string location) {
    // Reading a fix takes a call of its own, so it runs as a separate coroutine; a location that
    // can't be read is passed over and the handler isn't called.
    asio::co_spawn(executor, readFix(bus, std::move(location)),
                   [handler](std::exception_ptr, std::optional<LocationFix> fix) {
                     if (fix) handler(*fix);
                   });
  };
  // Subscribed before Start, so the first signal can't be missed.
  self->updates_ = bus->watchSignals(updatedRule(client), executor,
                                     [deliver](BusValue::List arguments) {
                                       deliver(newLocation(arguments));
                                     });
  // Let go before the next await, or this coroutine would hold the object while GeoClue answers.
  self.reset();
  try {
    auto start = bus->call(geoclueService, client, clientInterface, "Start");
    co_await std::move(start);
  } catch (const std::exception&) {
    // The client stays in updatesClient_, so the next stopUpdates removes it.
    co_return;
  }
  // GeoClue may know a location already and send no signal for it. If a signal came as well, the
  // handler can get the same fix twice.
  std::string known = co_await locationOf(bus, client);
  if (known != "/" && !known.empty()) deliver(std::move(known));
}

asio::awaitable<std::optional<LocationFix>> GeoClueLocation::currentFix() {
  if (!bus_) co_return std::nullopt;
  // With this copy the rest no longer touches the object, which may go away while the coroutine
  // waits.
  const std::shared_ptr<BusClient> bus = bus_;
  std::string client;
  try {
    client = co_await makeClient(bus, 0);
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
  const auto executor = co_await asio::this_coro::executor;
  // The 30 s run from here, so the Start and Location calls use up part of them.
  asio::steady_timer wait(executor, fixWait);
  auto found = std::make_shared<std::string>();
  BusSubscription updated = bus->watchSignals(
      updatedRule(client), executor, [found, &wait](BusValue::List arguments) {
        *found = newLocation(arguments);
        // Wakes the wait below. If the signal comes before that wait begins, this cancels nothing,
        // but the path is then set and the wait is skipped.
        wait.cancel();
      });
  try {
    auto start = bus->call(geoclueService, client, clientInterface, "Start");
    co_await std::move(start);
    std::string known = co_await locationOf(bus, client);
    if (known != "/" && !known.empty()) *found = std::move(known);
    // With as_tuple, being cancelled is an ordinary result and not an exception. When the time
    // runs out the path is still empty and readFix gives no fix.
    if (found->empty()) co_await wait.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
  } catch (const std::exception&) {
  }
  // The callback refers to the local timer, so the subscription ends before this frame does.
  updated.reset();
  // Read while the client that reported the location still exists; it is dropped only afterwards.
  std::optional<LocationFix> fix = co_await readFix(bus, *found);
  co_await dropClient(bus, client);
  co_return fix;
}

}  // namespace brindlet
