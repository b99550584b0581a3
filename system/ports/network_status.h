#pragma once
// The network connection and the Wi-Fi network.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brindlet {

class NetworkStatus {
 public:
  virtual ~NetworkStatus() = default;

  // The name of the Wi-Fi network in use; nothing without Wi-Fi or network.
  virtual asio::awaitable<std::optional<std::string>> currentSSID() = 0;
  // The names of the saved Wi-Fi networks, in the system's order.
  virtual asio::awaitable<std::vector<std::string>> savedNetworks() = 0;
  // Calls handler on executor whenever the Wi-Fi network may have changed (in bursts).
  virtual void watchWifi(asio::any_io_executor executor, std::function<void()> handler) = 0;
  // Calls handler on executor with the connection's kind, "none", "ethernet", "wifi",
  // "cellular" or "other": once at the start and then whenever it may have changed.
  virtual void watchConnection(asio::any_io_executor executor,
                               std::function<void(std::string)> handler) = 0;
};

}  // namespace brindlet
