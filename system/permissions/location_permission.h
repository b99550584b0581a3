#pragma once
// Whether this program may know where the computer is: what the location service (GeoClue)
// makes available. GeoClue keeps no "not asked yet" state for a program outside a sandbox (the
// desktop's location switch decides), so the permission is never undetermined here and there
// is nothing to ask for beyond opening the settings.
#include <asio/awaitable.hpp>
#include <memory>
#include <string_view>

#include "permissions/permission.h"
#include "ports/location_service.h"

namespace brindlet::LocationPermission {

// Granted while some accuracy is available, denied when location is switched off, unknown
// without a location service.
asio::awaitable<Permission::Status> status(std::shared_ptr<LocationService> location);

// Asking without a location service: what the person is told instead of opening the settings.
inline constexpr std::string_view noService =
    "GeoClue, the location service, isn't running on this computer, so no setting can allow Location: install "
    "it (the geoclue-2.0 package) and try again.";

}  // namespace brindlet::LocationPermission
