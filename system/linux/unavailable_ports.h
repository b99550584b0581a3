#pragma once
// Stand-ins for services this session lacks (no sound server): every reading is
// empty, so the watchers that need them stay silent.
#include "ports/media_state.h"

namespace brindlet {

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
