#pragma once
// Power and battery from UPower: OnBattery, and the display device's charge when it is a
// battery that is present.
#include <memory>
#include <vector>

#include "bus/bus_client.h"
#include "ports/power_supply.h"

namespace brindlet {

class UPowerSupply final : public PowerSupply {
 public:
  // Without a system bus (null): on the adapter, no battery, no changes.
  explicit UPowerSupply(std::shared_ptr<BusClient> systemBus) : bus_(std::move(systemBus)) {}

  asio::awaitable<SystemState::Power> power() override;
  void watch(asio::any_io_executor executor, std::function<void()> handler) override;

 private:
  std::shared_ptr<BusClient> bus_;
  std::vector<BusSubscription> subscriptions_;
};

}  // namespace brindlet
