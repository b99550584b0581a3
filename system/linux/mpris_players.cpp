/*
 * Lists the music players on the session bus and sends them commands. running() asks the bus for
 * its names, keeps those under the MPRIS prefix and asks each player for its identity; the busName
 * it returns is what command() takes as its target.
 */
#include "linux/mpris_players.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "base/brindlet_error.h"

namespace brindlet {

namespace {

constexpr std::string_view playerPrefix = "org.mpris.MediaPlayer2.";
constexpr const char* playerPath = "/org/mpris/MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";

}  // namespace

asio::awaitable<std::vector<MusicPlayer>> MprisPlayers::running() {
  std::shared_ptr<BusClient> bus = co_await session_->get();
  auto listing = bus->call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames");
  const BusValue::List reply = co_await std::move(listing);
  std::vector<MusicPlayer> players;
  const BusValue::List* names = reply.empty() ? nullptr : reply.front().list();
  if (names == nullptr) co_return players;
  for (const BusValue& name : *names) {
    std::string busName = name.text().value_or("");
    // The size check drops a name that is the prefix and nothing after it.
    if (busName.size() > playerPrefix.size() && busName.starts_with(playerPrefix)) {
      players.push_back({.busName = std::move(busName), .identity = {}});
    }
  }
  // Sorted so that the result doesn't depend on the order in which the bus lists its names.
  std::sort(players.begin(), players.end(),
            [](const MusicPlayer& a, const MusicPlayer& b) { return a.busName < b.busName; });
  for (MusicPlayer& player : players) {
    // Caught for each player, so one that quits after the listing keeps an empty identity and the
    // rest are still asked.
    try {
      auto identity = bus->property(player.busName, playerPath, rootInterface, "Identity");
      const BusValue name = co_await std::move(identity);
      player.identity = name.text().value_or("");
    } catch (const std::exception&) {
      // A player that doesn't say its name is known by its bus name.
    }
  }
  co_return players;
}

asio::awaitable<void> MprisPlayers::command(std::string busName, std::string method) {
  std::shared_ptr<BusClient> bus = co_await session_->get();
  // Only a refused call is reworded to name the player; a failure to get the bus happens before
  // the try and reaches the caller unchanged.
  try {
    auto call = bus->call(busName, playerPath, playerInterface, method);
    co_await std::move(call);
  } catch (const BusCallError& error) {
    throw BrindletError::message("The player " + busName + " refused " + method + ": " + error.reason());
  }
}

}  // namespace brindlet
