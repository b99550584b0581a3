#pragma once
// The names a device setting offers (the editor's pickers, `describe`): this computer's sound
// outputs, Wi-Fi networks, drives and calendars (evolution-data-server's).
// Read at the moment they are asked for; nothing here throws: what can't be read gives no names.
#include <asio/awaitable.hpp>
#include <string>
#include <vector>

#include "catalogue/param_kind.h"
#include "ports/network_status.h"

namespace brindlet::Devices {

// The tidied names of one kind's devices.
std::vector<std::string> names(DeviceKind kind);

// Each name trimmed of white space and line breaks; then empty names and exact repeats (case
// included) dropped; then sorted ascending by the person's collation without regard to case,
// names that compare equal keeping their order.
std::vector<std::string> tidied(std::vector<std::string> names);

// The Wi-Fi network in use first, when there is one, then the saved networks in their order.
asio::awaitable<std::vector<std::string>> wifiNetworks(NetworkStatus& network);

}  // namespace brindlet::Devices
