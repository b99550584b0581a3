#pragma once
// The names a device setting offers (the editor's pickers, `describe`): this computer's sound
// outputs, Wi-Fi networks, drives and calendars (evolution-data-server's).
// Read at the moment they are asked for; nothing here throws: what can't be read gives no names.
#include <asio/awaitable.hpp>
#include <memory>
#include <string>
#include <vector>

#include "async/worker_pool.h"
#include "catalogue/param_kind.h"
#include "ports/network_status.h"

namespace brindlet::Devices {

// The tidied names of one kind's devices, read on the calling thread, which waits for the
// desktop's services meanwhile.
std::vector<std::string> names(DeviceKind kind);

// The same read on a thread of its own, made at the first reading, so that a slow service holds
// up neither the caller nor its executor. Used from one executor at a time.
class Reader {
 public:
  asio::awaitable<std::vector<std::string>> names(DeviceKind kind);

 private:
  std::shared_ptr<WorkerPool> thread_;
};

// Each name trimmed of white space and line breaks; then empty names and exact repeats (case
// included) dropped; then sorted ascending by the person's collation without regard to case,
// names that compare equal keeping their order.
std::vector<std::string> tidied(std::vector<std::string> names);

// The Wi-Fi network in use first, when there is one, then the saved networks in their order.
asio::awaitable<std::vector<std::string>> wifiNetworks(NetworkStatus& network);

}  // namespace brindlet::Devices
