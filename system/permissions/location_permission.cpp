/*
 * Reads the permission from the location service's available accuracy: above zero grants it, zero
 * denies it, and a null service or an empty answer gives unknown.
 */
#include "permissions/location_permission.h"

namespace brindlet::LocationPermission {

asio::awaitable<Permission::Status> status(std::shared_ptr<LocationService> location) {
  std::optional<int> accuracy;
  if (location) accuracy = co_await location->availableAccuracy();
  if (!accuracy) co_return Permission::Status::unknown("No location service (GeoClue) runs");
  co_return *accuracy > 0 ? Permission::Status::granted() : Permission::Status::denied();
}

}  // namespace brindlet::LocationPermission
