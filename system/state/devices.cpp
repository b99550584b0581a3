/*
 * Collects the device names a setting can offer. names picks a source by kind, blocks the calling
 * thread while that source answers, and passes the raw list through tidied. Reader does the same
 * on a worker thread, for callers that must not block. A source that can't be opened contributes
 * an empty list.
 */
#include "state/devices.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "bus/bus_client.h"
#include "calendar/eds_calendar.h"
#include "desktop/pulse_session.h"
#include "linux/network_manager_status.h"
#include "linux/proc_mount_table.h"
#include "state/drives.h"
#include "text/text.h"

namespace brindlet::Devices {

namespace {

std::vector<std::string> soundOutputs() {
  const std::unique_ptr<PulseSession> pulse = openPulseSession();
  if (!pulse) return {};
  std::optional<PulseState> state = pulse->read();
  return state ? std::move(state->outputs) : std::vector<std::string>();
}

// NetworkManager on the system bus, waited for here.
std::vector<std::string> networkManagerWifiNetworks() {
  // A private event loop turns the asynchronous bus calls into a blocking one: this thread runs it
  // until the completion handler sets done. The handler and the coroutine refer to locals here, so
  // returning earlier would leave them dangling.
  asio::io_context io;
  std::shared_ptr<BusClient> bus;
  try {
    bus = BusClient::open(SdBusConnection::Kind::system, io.get_executor());
  } catch (const std::exception&) {
    return {};
  }
  NetworkManagerStatus network(bus);
  std::vector<std::string> names;
  bool done = false;
  asio::co_spawn(io, wifiNetworks(network),
                 [&](std::exception_ptr, std::vector<std::string> found) {
                   names = std::move(found);
                   done = true;
                 });
  while (!done) io.run_one();
  return names;
}

// evolution-data-server's enabled calendars, through the calendar module.
std::vector<std::string> calendars() {
  std::vector<std::string> names;
  try {
    if (const std::unique_ptr<CalendarStore> store = openCalendarStore()) {
      for (const StoredCalendar& calendar : store->calendars()) names.push_back(calendar.title);
    }
  } catch (const std::exception&) {
  }
  return names;
}

// Holds the thread until the reading ends.
asio::awaitable<std::vector<std::string>> readOn(std::shared_ptr<WorkerPool> thread, DeviceKind kind) {
  // Calls the blocking names(kind) on the pool's thread. The coroutine's own shared pointer keeps
  // the pool alive if the Reader goes away in the meantime.
  auto read = [kind] { return names(kind); };
  auto reading = runBlocking(*thread, read);
  co_return co_await std::move(reading);
}

std::vector<std::string> drives() {
  std::vector<std::string> names;
  for (const std::string& mountPoint : Drives::mountPoints(ProcMountTable().read())) {
    names.push_back(Drives::name(mountPoint));
  }
  return names;
}

}  // namespace

std::vector<std::string> names(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::soundOutput:
      return tidied(soundOutputs());
    case DeviceKind::wifiNetwork:
      return tidied(networkManagerWifiNetworks());
    case DeviceKind::drive:
      return tidied(drives());
    case DeviceKind::calendar:
      return tidied(calendars());
  }
  return {};
}

asio::awaitable<std::vector<std::string>> Reader::names(DeviceKind kind) {
  // Made without a lock, which is why a Reader must stay on one executor at a time. One thread
  // means its readings queue behind each other.
  if (!thread_) thread_ = std::make_shared<WorkerPool>(1);
  return readOn(thread_, kind);
}

std::vector<std::string> tidied(std::vector<std::string> names) {
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    std::string trimmed(text::trimmedWhitespaceAndNewlines(name));
    // Compares the trimmed text, case included: " Speakers", "speakers" and "Speakers " become
    // "Speakers", "speakers" and a repeat that is dropped. The sort then treats the first two as
    // equal, and being stable leaves "Speakers" ahead.
    if (trimmed.empty() || std::find(kept.begin(), kept.end(), trimmed) != kept.end()) continue;
    kept.push_back(std::move(trimmed));
  }
  std::stable_sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
    return text::localizedCaseInsensitiveCompare(a, b) < 0;
  });
  return kept;
}

// The network must outlive the coroutine, which holds only a reference. The one in use may also be
// among the saved ones; the repeat stays here and is dropped by tidied.
asio::awaitable<std::vector<std::string>> wifiNetworks(NetworkStatus& network) {
  std::vector<std::string> names;
  std::optional<std::string> current = co_await network.currentSSID();
  if (current) names.push_back(std::move(*current));
  std::vector<std::string> saved = co_await network.savedNetworks();
  names.insert(names.end(), std::make_move_iterator(saved.begin()),
               std::make_move_iterator(saved.end()));
  co_return names;
}

}  // namespace brindlet::Devices
