#pragma once
// The media players that run now (MPRIS on the session bus).
#include <asio/awaitable.hpp>
#include <string>
#include <vector>

namespace brindlet {

struct MusicPlayer {
  std::string busName;   // org.mpris.MediaPlayer2.<name>
  std::string identity;  // the name the player gives itself; may be empty
  friend bool operator==(const MusicPlayer&, const MusicPlayer&) = default;
};

class MusicPlayers {
 public:
  virtual ~MusicPlayers() = default;
  // The running players, by bus name. Throws BrindletError when the bus can't be asked.
  virtual asio::awaitable<std::vector<MusicPlayer>> running() = 0;
  // Calls one of the player's commands ("Play", "Pause", "PlayPause", "Next", "Previous").
  // Throws BrindletError with the player's error.
  virtual asio::awaitable<void> command(std::string busName, std::string method) = 0;
};

}  // namespace brindlet
