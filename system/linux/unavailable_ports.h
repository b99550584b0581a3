#pragma once
// Stand-ins for services this session lacks (no display, no sound server): every reading is
// empty, so the watchers that need them stay silent.
#include "ports/front_window.h"
#include "ports/media_state.h"

namespace brindlet {

class NoFrontWindow final : public FrontWindow {
 public:
  asio::awaitable<std::optional<WindowOfApp>> read() override { co_return std::nullopt; }
};

class NoMediaState final : public MediaState {
 public:
  asio::awaitable<bool> cameraInUse() override { co_return false; }
  asio::awaitable<bool> microphoneInUse() override { co_return false; }
  asio::awaitable<std::string> outputDeviceName() override { co_return std::string(); }
  asio::awaitable<std::vector<std::string>> soundOutputs() override {
    co_return std::vector<std::string>();
  }
};

}  // namespace brindlet
