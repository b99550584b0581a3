#pragma once
// Stand-ins for services this session lacks (no display, no sound server, no accessibility
// bus): every reading is empty, so the watchers that need them stay silent.
#include "ports/accessibility_permission.h"
#include "ports/front_window.h"
#include "ports/media_state.h"

namespace brindlet {

class NoFrontWindow final : public FrontWindow {
 public:
  asio::awaitable<std::optional<WindowOfApp>> read() override { co_return std::nullopt; }
};

class NoAccessibility final : public AccessibilityPermission {
 public:
  asio::awaitable<bool> isGranted() override { co_return false; }
  asio::awaitable<void> request() override { co_return; }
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
