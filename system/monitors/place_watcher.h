#pragma once
// Reports arriving at and leaving the places the switched-on macros watch ("location" events).
// Follows the location only while there are places and location is allowed (the location
// service makes some accuracy available); a change of that re-decides. The first fix after a
// place is added only learns whether the computer is inside it. Runs on its owner's strand;
// the owner holds it by shared_ptr and work in flight holds it weakly.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "base/time.h"
#include "builtins/helpers/places.h"
#include "model/run_record.h"
#include "monitors/watched_place.h"
#include "ports/location_service.h"

namespace brindlet {

class PlaceWatcher : public std::enable_shared_from_this<PlaceWatcher> {
 public:
  using Emit = std::function<void(TriggerEvent)>;

  static std::shared_ptr<PlaceWatcher> create(asio::any_io_executor executor,
                                              std::shared_ptr<LocationService> location,
                                              std::function<Timestamp()> now, Emit emit);

  // Replaces the places (those still watched keep what is known of them), then starts or
  // stops following the location.
  void configure(std::set<WatchedPlace> places);
  bool isUpdating() const { return updating_; }

  // The place check for one fix.
  void located(const LocationFix& fix);

 private:
  PlaceWatcher(asio::any_io_executor executor, std::shared_ptr<LocationService> location,
               std::function<Timestamp()> now, Emit emit);
  static asio::awaitable<void> decide(std::weak_ptr<PlaceWatcher> weak);

  asio::any_io_executor executor_;
  std::shared_ptr<LocationService> location_;
  std::function<Timestamp()> now_;
  Emit emit_;
  std::set<WatchedPlace> places_;
  std::map<std::string, PlaceState> states_;  // by place key
  bool updating_ = false;
  bool watchingAvailability_ = false;
};

}  // namespace brindlet
