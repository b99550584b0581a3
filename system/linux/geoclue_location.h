#pragma once
// Location through GeoClue on the system bus: its manager's AvailableAccuracyLevel, and
// clients made for this program (desktop id org.brindlet.Brindlet, street accuracy), one for
// the continuous updates (a 40 m threshold) and one for each one-shot fix.
//
// startUpdates, stopUpdates and watchAvailability are called from one executor (the
// monitors' strand); currentFix from a strand or a single-threaded executor.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bus/bus_client.h"
#include "ports/location_service.h"

namespace brindlet {

class GeoClueLocation final : public LocationService,
                              public std::enable_shared_from_this<GeoClueLocation> {
 public:
  static constexpr int streetAccuracy = 6;
  static constexpr unsigned distanceThreshold = 40;
  static constexpr std::chrono::seconds fixWait{30};

  // Without a system bus (null) there is no location service.
  explicit GeoClueLocation(std::shared_ptr<BusClient> systemBus) : bus_(std::move(systemBus)) {}

  asio::awaitable<std::optional<int>> availableAccuracy() override;
  void watchAvailability(asio::any_io_executor executor, std::function<void()> handler) override;
  void startUpdates(asio::any_io_executor executor,
                    std::function<void(LocationFix)> handler) override;
  void stopUpdates() override;
  asio::awaitable<std::optional<LocationFix>> currentFix() override;

 private:
  static asio::awaitable<void> follow(std::weak_ptr<GeoClueLocation> weak, unsigned generation,
                                      asio::any_io_executor executor,
                                      std::function<void(LocationFix)> handler);

  std::shared_ptr<BusClient> bus_;
  std::vector<BusSubscription> availability_;
  unsigned generation_ = 0;  // of the updates; a later start or a stop ends earlier ones
  asio::any_io_executor updatesExecutor_;
  std::string updatesClient_;
  BusSubscription updates_;
};

}  // namespace brindlet
