/*
 * Answers each question by asking for the shared system bus client and putting a short-lived
 * reader on it. A failed connection becomes a null client, so no connection error reaches the
 * caller.
 */
#include "linux/system_bus_readings.h"

#include <exception>

#include "linux/network_manager_status.h"
#include "linux/upower_supply.h"

namespace brindlet {

namespace {

// The system bus, or nothing when it can't be reached.
asio::awaitable<std::shared_ptr<BusClient>> reachable(LazyBusClient& system) {
  try {
    co_return co_await system.get();
  } catch (const std::exception&) {
    // The failure isn't remembered here: the next reading asks for the bus again.
    co_return nullptr;
  }
}

}  // namespace

asio::awaitable<SystemState::Power> SystemBusPower::power() {
  std::shared_ptr<BusClient> bus = co_await reachable(*system_);
  // Lives in this coroutine's frame, so it lasts until its own awaited reading is done.
  UPowerSupply supply(std::move(bus));
  co_return co_await supply.power();
}

asio::awaitable<std::optional<std::string>> SystemBusNetwork::currentSSID() {
  std::shared_ptr<BusClient> bus = co_await reachable(*system_);
  NetworkManagerStatus network(std::move(bus));
  co_return co_await network.currentSSID();
}

asio::awaitable<std::vector<std::string>> SystemBusNetwork::savedNetworks() {
  std::shared_ptr<BusClient> bus = co_await reachable(*system_);
  NetworkManagerStatus network(std::move(bus));
  co_return co_await network.savedNetworks();
}

}  // namespace brindlet
