#pragma once
// The power and the Wi-Fi network as the system actions and conditions read them: UPower and
// NetworkManager on the system bus, connected the first time a step asks. A system bus that
// can't be reached reads as on the adapter without a battery, and no network. The steps only
// read: nothing here is watched.
#include <memory>

#include "bus/lazy_bus_client.h"
#include "ports/network_status.h"
#include "ports/power_supply.h"

namespace brindlet {

class SystemBusPower final : public PowerSupply {
 public:
  explicit SystemBusPower(std::shared_ptr<LazyBusClient> system) : system_(std::move(system)) {}
  asio::awaitable<SystemState::Power> power() override;
  void watch(asio::any_io_executor, std::function<void()>) override {}

 private:
  std::shared_ptr<LazyBusClient> system_;
};

class SystemBusNetwork final : public NetworkStatus {
 public:
  explicit SystemBusNetwork(std::shared_ptr<LazyBusClient> system) : system_(std::move(system)) {}
  asio::awaitable<std::optional<std::string>> currentSSID() override;
  asio::awaitable<std::vector<std::string>> savedNetworks() override;
  void watchWifi(asio::any_io_executor, std::function<void()>) override {}
  void watchConnection(asio::any_io_executor, std::function<void(std::string)>) override {}

 private:
  std::shared_ptr<LazyBusClient> system_;
};

}  // namespace brindlet
