#pragma once
// Notices video devices (video0, video1, … in a device folder, /dev on a live system) being
// opened or closed, through inotify, including devices plugged in later. A burst of those is
// reported once, a moment after it settles, so a caller can check what is in use then.
#include <asio/any_io_executor.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace brindlet {

class VideoDeviceWatch {
 public:
  static constexpr std::chrono::milliseconds settle{250};

  // Null when the folder can't be watched. `changed` runs on `executor`, never after the watch
  // is gone.
  static std::unique_ptr<VideoDeviceWatch> open(asio::any_io_executor executor,
                                                const std::filesystem::path& folder,
                                                std::function<void()> changed);
  ~VideoDeviceWatch();
  VideoDeviceWatch(const VideoDeviceWatch&) = delete;
  VideoDeviceWatch& operator=(const VideoDeviceWatch&) = delete;

  // Whether `name` (a file name in the device folder) is a video device's.
  static bool isVideoDeviceName(std::string_view name);

 private:
  struct State;
  explicit VideoDeviceWatch(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace brindlet
