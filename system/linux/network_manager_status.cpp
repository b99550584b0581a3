/*
 * Turns NetworkManager's properties and signals into a word for the connection, the name of the
 * current Wi-Fi network and the names of the saved ones. The readings are coroutines that ask the
 * bus one question after another, and a bus error ends them with an empty or partial answer
 * instead of an exception. The watchers use a signal only as a prompt: its arguments are dropped,
 * and the connection is read afresh.
 */
#include "linux/network_manager_status.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <exception>

namespace brindlet {

namespace {

constexpr const char* nm = "org.freedesktop.NetworkManager";
constexpr const char* nmPath = "/org/freedesktop/NetworkManager";
constexpr const char* nmDeviceInterface = "org.freedesktop.NetworkManager.Device";
constexpr const char* wirelessInterface = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* accessPointInterface = "org.freedesktop.NetworkManager.AccessPoint";
constexpr std::int64_t wifiDevice = 2;
constexpr std::int64_t connectedState = 50;

// Gives an empty vector for an empty reply or a first value that isn't a list, and skips items
// that aren't text.
std::vector<std::string> paths(const BusValue::List& reply) {
  std::vector<std::string> result;
  if (reply.empty() || reply.front().list() == nullptr) return result;
  for (const BusValue& item : *reply.front().list()) {
    if (auto path = item.text()) result.push_back(*path);
  }
  return result;
}

// Reads the connection's kind and hands it on; the first reading too.
asio::awaitable<void> reportConnection(std::weak_ptr<BusClient> weak,
                                       std::function<asio::awaitable<std::optional<std::string>>()> read,
                                       std::function<void(std::string)> handler) {
  if (weak.expired()) co_return;
  const std::optional<std::string> word = co_await read();
  // Without a word (a bus error, or a state that isn't a number) the handler isn't called, so a
  // failed reading is not mistaken for "none".
  if (word) handler(*word);
}

}  // namespace

std::string NetworkManagerStatus::connectionWord(std::int64_t state, const std::string& type) {
  // The state is tested before the type: state 40 with "802-11-wireless" gives "none", state 70
  // with it gives "wifi", and state 70 with an unlisted type gives "other".
  if (state < connectedState) return "none";
  if (type == "802-3-ethernet") return "ethernet";
  if (type == "802-11-wireless") return "wifi";
  if (type == "gsm" || type == "cdma") return "cellular";
  return "other";
}

asio::awaitable<std::optional<std::string>> NetworkManagerStatus::connection() {
  if (!bus_) co_return std::nullopt;
  try {
    const BusValue state = co_await bus_->property(nm, nmPath, nm, "State");
    const BusValue type = co_await bus_->property(nm, nmPath, nm, "PrimaryConnectionType");
    if (!state.integer()) co_return std::nullopt;
    // A type that isn't text becomes "", which reads as "other" when connected.
    co_return connectionWord(*state.integer(), type.text().value_or(""));
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

asio::awaitable<std::optional<std::string>> NetworkManagerStatus::currentSSID() {
  if (!bus_) co_return std::nullopt;
  try {
    const BusValue::List devices = co_await bus_->call(nm, nmPath, nm, "GetDevices");
    for (const std::string& device : paths(devices)) {
      const BusValue type = co_await bus_->property(nm, device, nmDeviceInterface, "DeviceType");
      // This compares an optional with a number, so a type that isn't an integer is unequal too
      // and the device is skipped.
      if (type.integer() != wifiDevice) continue;
      const BusValue accessPoint =
          co_await bus_->property(nm, device, wirelessInterface, "ActiveAccessPoint");
      const std::string path = accessPoint.text().value_or("/");
      // NetworkManager writes "/" for no object, here a wireless device without an access point; a
      // value that isn't text was mapped to it above, so both are passed over.
      if (path == "/" || path.empty()) continue;
      const BusValue ssid = co_await bus_->property(nm, path, accessPointInterface, "Ssid");
      // The first device with a non-empty name decides. The try encloses the loop, so an error at
      // one device ends the search.
      if (auto name = ssid.text(); name && !name->empty()) co_return name;
    }
  } catch (const std::exception&) {
  }
  co_return std::nullopt;
}

asio::awaitable<std::vector<std::string>> NetworkManagerStatus::savedNetworks() {
  std::vector<std::string> names;
  if (!bus_) co_return names;
  try {
    const BusValue::List connections = co_await bus_->call(nm, "/org/freedesktop/NetworkManager/Settings",
                                                           "org.freedesktop.NetworkManager.Settings",
                                                           "ListConnections");
    for (const std::string& connection : paths(connections)) {
      const BusValue::List settings = co_await bus_->call(
          nm, connection, "org.freedesktop.NetworkManager.Settings.Connection", "GetSettings");
      if (settings.empty()) continue;
      // Duplicates are kept: two saved connections for one network give its name twice.
      if (auto ssid = settings.front()["802-11-wireless"]["ssid"].text(); ssid && !ssid->empty()) {
        names.push_back(*ssid);
      }
    }
  } catch (const std::exception&) {
  }
  // After an error midway this still returns the names gathered before it.
  co_return names;
}

void NetworkManagerStatus::watchWifi(asio::any_io_executor executor,
                                     std::function<void()> handler) {
  if (!bus_) return;
  // Any property of any of its objects: the devices, their access points, the manager.
  subscriptions_.push_back(
      bus_->watchSignals(BusClient::signalRule(nm, "", "", "PropertiesChanged"), executor,
                         [handler](BusValue::List) { handler(); }));
}

void NetworkManagerStatus::watchConnection(asio::any_io_executor executor,
                                           std::function<void(std::string)> handler) {
  if (!bus_) return;
  auto read = [this] { return connection(); };
  auto report = [weak = std::weak_ptr<BusClient>(bus_), read, handler, executor] {
    asio::co_spawn(executor, reportConnection(weak, read, handler), asio::detached);
  };
  subscriptions_.push_back(
      bus_->watchSignals(BusClient::signalRule(nm, nmPath, "", "PropertiesChanged"), executor,
                         [report](BusValue::List) { report(); }));
  // Both subscriptions start the same report, so the handler may hear an unchanged word again.
  subscriptions_.push_back(
      bus_->watchSignals(BusClient::signalRule(nm, nmPath, nm, "StateChanged"), executor,
                         [report](BusValue::List) { report(); }));
  // The first reading starts after both subscriptions are made, so a change during it prompts
  // another.
  report();
}

}  // namespace brindlet
