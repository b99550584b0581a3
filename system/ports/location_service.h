#pragma once
// Where this computer is (GeoClue on Linux): whether location may be read, continuous updates
// for the place watcher, and one-shot fixes.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <optional>

namespace brindlet {

struct LocationFix {
  double latitude = 0;
  double longitude = 0;
  double accuracy = 0;  // metres; negative: not valid
};

class LocationService {
 public:
  virtual ~LocationService() = default;

  // The accuracy the service makes available to apps: 0 when location is switched off; nothing
  // when there is no location service.
  virtual asio::awaitable<std::optional<int>> availableAccuracy() = 0;
  // Calls handler on executor whenever that accuracy changes.
  virtual void watchAvailability(asio::any_io_executor executor, std::function<void()> handler) = 0;

  // Starts updates in place of earlier ones: handler is called on executor with every new fix
  // once the computer moved 40 m or more. Failures leave it silent.
  virtual void startUpdates(asio::any_io_executor executor,
                            std::function<void(LocationFix)> handler) = 0;
  virtual void stopUpdates() = 0;

  // One fix, or nothing when none comes (no service, refused, or no answer in time).
  virtual asio::awaitable<std::optional<LocationFix>> currentFix() = 0;
};

}  // namespace brindlet
