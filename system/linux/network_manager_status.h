#pragma once
// The network from NetworkManager: its State (50 and above is connected) with the
// PrimaryConnectionType, and the Wi-Fi network as the wireless device's ActiveAccessPoint.
#include <memory>
#include <vector>

#include "bus/bus_client.h"
#include "ports/network_status.h"

namespace brindlet {

class NetworkManagerStatus final : public NetworkStatus {
 public:
  // Without a system bus (null) there is no Wi-Fi and no connection to report.
  explicit NetworkManagerStatus(std::shared_ptr<BusClient> systemBus)
      : bus_(std::move(systemBus)) {}

  asio::awaitable<std::optional<std::string>> currentSSID() override;
  asio::awaitable<std::vector<std::string>> savedNetworks() override;
  void watchWifi(asio::any_io_executor executor, std::function<void()> handler) override;
  void watchConnection(asio::any_io_executor executor,
                       std::function<void(std::string)> handler) override;

  // "none" below State 50, else the kind of the primary connection's type.
  static std::string connectionWord(std::int64_t state, const std::string& type);

 private:
  asio::awaitable<std::optional<std::string>> connection();

  std::shared_ptr<BusClient> bus_;
  std::vector<BusSubscription> subscriptions_;
};

}  // namespace brindlet
