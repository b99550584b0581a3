#pragma once
// A place that an arrive-or-leave trigger watches.
#include <compare>
#include <string>

namespace brindlet {

struct WatchedPlace {
  std::string key;
  double latitude = 0;
  double longitude = 0;
  double radius = 0;  // metres

  friend auto operator<=>(const WatchedPlace&, const WatchedPlace&) = default;
  friend bool operator==(const WatchedPlace&, const WatchedPlace&) = default;
};

}  // namespace brindlet
