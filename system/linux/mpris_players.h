#pragma once
// The media players on the session bus (MPRIS): every name under org.mpris.MediaPlayer2., with
// the Identity each gives itself, and the Player interface's commands.
#include <memory>

#include "bus/lazy_bus_client.h"
#include "ports/music_players.h"

namespace brindlet {

class MprisPlayers final : public MusicPlayers {
 public:
  explicit MprisPlayers(std::shared_ptr<LazyBusClient> session) : session_(std::move(session)) {}

  asio::awaitable<std::vector<MusicPlayer>> running() override;
  asio::awaitable<void> command(std::string busName, std::string method) override;

 private:
  std::shared_ptr<LazyBusClient> session_;
};

}  // namespace brindlet
