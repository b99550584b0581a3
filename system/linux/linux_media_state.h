#pragma once
// The camera, the microphone and the sound outputs on Linux. The camera is in use while a
// process of this user holds a video device (/dev/video*) open, and inotify on those devices
// tells when to look again; the rest comes from the sound server through the desktop module,
// loaded the first time something asks, whose change events tell when to read it again. Used on one strand: the owner's.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "base/retry_backoff.h"
#include "desktop/pulse_session.h"
#include "desktop/pulse_watch.h"
#include "linux/video_device_watch.h"
#include "ports/media_state.h"

namespace brindlet {

class LinuxMediaState final : public MediaState {
 public:
  using OpenSession = std::function<std::unique_ptr<PulseSession>()>;
  using Now = std::function<RetryBackoff::Clock::time_point()>;

  // `devices`: the folder holding the video devices; `open`, a new session with the sound server
  // (through the desktop module); `now`, the time its retries are counted in.
  explicit LinuxMediaState(std::filesystem::path devices = "/dev", OpenSession open = openPulseSession,
                           Now now = RetryBackoff::Clock::now)
      : devices_(std::move(devices)), open_(std::move(open)), now_(std::move(now)) {}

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
  // The sound server's state; a session that failed is dropped and a later call opens anew:
  // while no server answers, after a pause that grows from 2 s to a minute, so that a desktop
  // without one isn't asked every time a watcher polls.
  std::optional<PulseState> readSoundServer();

  std::filesystem::path devices_;
  OpenSession open_;
  Now now_;
  RetryBackoff reconnect_{std::chrono::seconds(2), std::chrono::minutes(1)};
  std::unique_ptr<VideoDeviceWatch> cameraWatch_;
  std::unique_ptr<PulseSession> pulse_;
  std::unique_ptr<PulseWatch> soundWatch_;
  // The last reading found no sound server: watching isn't tried again until one answers, so
  // polling a missing server costs one connection a tick.
  bool serverMissing_ = false;
};

}  // namespace brindlet
