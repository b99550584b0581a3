#pragma once
// The camera, the microphone and the sound outputs on Linux. The camera is in use while a
// process of this user holds a video device (/dev/video*) open, and inotify on those devices
// tells when to look again; the rest comes from the sound server through the desktop module,
// loaded the first time something asks, whose change events tell when to read it again. Used on one strand: the owner's.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "desktop/pulse_session.h"
#include "desktop/pulse_watch.h"
#include "linux/video_device_watch.h"
#include "ports/media_state.h"

namespace brindlet {

class LinuxMediaState final : public MediaState {
 public:
  // `devices`: the folder holding the video devices.
  explicit LinuxMediaState(std::filesystem::path devices = "/dev") : devices_(std::move(devices)) {}

  asio::awaitable<bool> cameraInUse() override;
  bool watchCamera(asio::any_io_executor executor, std::function<void()> changed) override;
  bool watchSound(asio::any_io_executor executor, std::function<void()> changed,
                  std::function<void()> lost) override;
  asio::awaitable<bool> microphoneInUse() override;
  asio::awaitable<std::string> outputDeviceName() override;
  asio::awaitable<std::vector<std::string>> soundOutputs() override;

  // Whether a process of `user` under `procRoot` (a /proc tree) has a descriptor open on a
  // video device.
  static bool holdsVideoDevice(const std::filesystem::path& procRoot, uid_t user);

 private:
  // The sound server's state; a session that failed is dropped and the next call opens anew.
  std::optional<PulseState> readSoundServer();

  std::filesystem::path devices_;
  std::unique_ptr<VideoDeviceWatch> cameraWatch_;
  std::unique_ptr<PulseSession> pulse_;
  std::unique_ptr<PulseWatch> soundWatch_;
  // The last reading found no sound server: watching isn't tried again until one answers, so
  // polling a missing server costs one connection a tick.
  bool serverMissing_ = false;
};

}  // namespace brindlet
