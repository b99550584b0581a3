/*
 * Tells whether the camera or the microphone is in use and which sound outputs there are, and
 * reports changes. The camera's answer is a fresh scan of /proc on each call. The sound answers go
 * through readSoundServer(), which keeps one session between calls, drops it when a reading fails
 * and spaces out the retries. Each attempt also sets the flag watchSound() checks, so after a
 * failed reading a sound watch is refused until a later reading succeeds.
 */
#include "linux/linux_media_state.h"

#include <sys/stat.h>
#include <unistd.h>

#include <asio/post.hpp>
#include <atomic>
#include <string_view>
#include <system_error>

namespace brindlet {

namespace fs = std::filesystem;

namespace {

// /dev/video0, /dev/video1, …: the video devices the kernel makes.
bool isVideoDevice(std::string_view path) {
  constexpr std::string_view folder = "/dev/";
  return path.starts_with(folder) && VideoDeviceWatch::isVideoDeviceName(path.substr(folder.size()));
}

}  // namespace

// A process that ends during the scan, or whose descriptors can't be listed, is passed over
// through its own error code. Only an error in walking procRoot itself ends the scan early, and
// the answer is then false.
bool LinuxMediaState::holdsVideoDevice(const fs::path& procRoot, uid_t user) {
  std::error_code error;
  for (fs::directory_iterator process(procRoot, error), end; !error && process != end;
       process.increment(error)) {
    const std::string pid = process->path().filename().string();
    // Process folders have names of digits only: 4312 is looked at, "self" and "meminfo" are not.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat owner {};
    if (::stat(process->path().c_str(), &owner) != 0 || owner.st_uid != user) continue;
    std::error_code fdError;
    for (fs::directory_iterator fd(process->path() / "fd", fdError), fdEnd;
         !fdError && fd != fdEnd; fd.increment(fdError)) {
      std::error_code linkError;
      const fs::path target = fs::read_symlink(fd->path(), linkError);
      if (!linkError && isVideoDevice(target.string())) return true;
    }
  }
  return false;
}

std::optional<PulseState> LinuxMediaState::readSoundServer() {
  if (!pulse_) {
    // While the pause lasts, this returns before serverMissing_ is set, so the flag keeps the
    // result of the last real attempt.
    if (!reconnect_.due(now_())) return std::nullopt;
    pulse_ = open_();
  }
  std::optional<PulseState> state = pulse_ ? pulse_->read() : std::nullopt;
  if (state) {
    reconnect_.succeeded();
  } else {
    pulse_.reset();
    reconnect_.failed(now_());
  }
  serverMissing_ = !state;
  return state;
}

asio::awaitable<bool> LinuxMediaState::cameraInUse() {
  co_return holdsVideoDevice("/proc", ::getuid());
}

bool LinuxMediaState::watchCamera(asio::any_io_executor executor, std::function<void()> changed) {
  // The old watch goes first, so an empty `changed` simply stops watching.
  cameraWatch_.reset();
  if (changed) cameraWatch_ = VideoDeviceWatch::open(std::move(executor), devices_, std::move(changed));
  return cameraWatch_ != nullptr;
}

bool LinuxMediaState::watchSound(asio::any_io_executor executor, std::function<void()> changed,
                                 std::function<void()> lost) {
  soundWatch_.reset();
  if (!changed || serverMissing_) return false;
  // One call queued at a time: a burst of the server's events is read once.
  auto queued = std::make_shared<std::atomic<bool>>(false);
  soundWatch_ = watchPulse(
      {.changed =
           [executor, changed = std::move(changed), queued] {
             // exchange() gives back the old value: the first event of a burst finds false and
             // posts, those after it find true and return.
             if (queued->exchange(true)) return;
             asio::post(executor, [changed, queued] {
               // Cleared before changed() runs, so an event that arrives during the reading queues
               // another call and isn't lost.
               queued->store(false);
               changed();
             });
           },
       .lost = [executor, lost = std::move(lost)] {
         if (lost) asio::post(executor, lost);
       }});
  return soundWatch_ != nullptr;
}

asio::awaitable<bool> LinuxMediaState::microphoneInUse() {
  const std::optional<PulseState> state = readSoundServer();
  co_return state && state->defaultInputRunning;
}

asio::awaitable<std::string> LinuxMediaState::outputDeviceName() {
  std::optional<PulseState> state = readSoundServer();
  co_return state ? std::move(state->defaultOutput) : std::string();
}

asio::awaitable<std::vector<std::string>> LinuxMediaState::soundOutputs() {
  std::optional<PulseState> state = readSoundServer();
  co_return state ? std::move(state->outputs) : std::vector<std::string>();
}

}  // namespace brindlet
