/*
 * Follows a device folder and the video devices in it through one inotify descriptor. start adds
 * the watches and begins a read loop; an event that counts arms a timer, whose expiry calls
 * changed. Pending handlers share ownership of the State, so it outlives the watch until they have
 * run. Nothing here is locked, so the watch must not be destroyed while a handler runs on another
 * thread.
 */
#include "linux/video_device_watch.h"

#include <sys/inotify.h>

#include <algorithm>
#include <array>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <cstring>
#include <string>
#include <system_error>

namespace brindlet {

namespace {

// inotify tells closing a file opened for writing from closing a read-only one, so both are
// needed.
constexpr uint32_t deviceUse = IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;
constexpr uint32_t folderChanges = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ONLYDIR;

}  // namespace

bool VideoDeviceWatch::isVideoDeviceName(std::string_view name) {
  constexpr std::string_view prefix = "video";
  // At least one digit must follow the prefix: "video0" and "video12" pass, "video" and "video0a"
  // don't.
  return name.size() > prefix.size() && name.starts_with(prefix) &&
         name.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos;
}

struct VideoDeviceWatch::State : std::enable_shared_from_this<State> {
  State(asio::any_io_executor executor, int fd, std::filesystem::path folder,
        std::function<void()> changed)
      : descriptor(executor, fd), timer(executor), folder(std::move(folder)),
        changed(std::move(changed)) {}

  asio::posix::stream_descriptor descriptor;
  asio::steady_timer timer;
  std::filesystem::path folder;
  std::function<void()> changed;
  int folderWatch = -1;
  bool pending = false;
  bool live = true;
  std::array<char, 4096> buffer{};

  void watchDevice(const std::string& name) {
    if (isVideoDeviceName(name)) {
      // The result is ignored: a device that can't be watched is skipped and the rest still work.
      inotify_add_watch(descriptor.native_handle(), (folder / name).c_str(), deviceUse);
    }
  }

  bool start() {
    // Added before the folder is listed, so a device that appears in between isn't missed.
    folderWatch = inotify_add_watch(descriptor.native_handle(), folder.c_str(), folderChanges);
    if (folderWatch < 0) return false;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      watchDevice(it->path().filename().string());
    }
    read();
    return true;
  }

  // A device's own events, or a device appearing or going, count; other files in the folder
  // don't.
  bool counts(const inotify_event& event, std::string_view name) {
    // Device watches are told apart by not being the folder's; their other events, such as
    // IN_IGNORED, don't count.
    if (event.wd != folderWatch) return (event.mask & deviceUse) != 0;
    if (!isVideoDeviceName(name)) return false;
    if (event.mask & (IN_CREATE | IN_MOVED_TO)) watchDevice(std::string(name));
    return true;
  }

  void settleThenReport() {
    // Later events don't restart the wait: events at 0, 100 and 240 ms give one report at 250 ms.
    if (pending) return;
    pending = true;
    timer.expires_after(settle);
    timer.async_wait([self = shared_from_this()](std::error_code error) {
      self->pending = false;
      // The timer may have expired with this handler already queued when stop cancelled it, so
      // live is checked too.
      if (!error && self->live) self->changed();
    });
  }

  void read() {
    descriptor.async_read_some(
        asio::buffer(buffer), [self = shared_from_this()](std::error_code error, std::size_t size) {
          if (!self->live || error) return;
          bool any = false;
          for (std::size_t offset = 0; offset + sizeof(inotify_event) <= size;) {
            inotify_event event;
            // Copied out, as an event in the char buffer need not be aligned for its type.
            std::memcpy(&event, self->buffer.data() + offset, sizeof event);
            const char* name = self->buffer.data() + offset + sizeof event;
            // Null bytes pad the name up to len; a device's own event has len 0 and so an empty
            // name.
            const std::size_t room = std::min<std::size_t>(event.len, size - offset - sizeof event);
            // An overflowed queue lost events: what is open has to be checked.
            any |= (event.mask & IN_Q_OVERFLOW) != 0 ||
                   self->counts(event, std::string_view(name, strnlen(name, room)));
            offset += sizeof event + event.len;
          }
          if (any) self->settleThenReport();
          // Only after the walk, since the next read overwrites the buffer.
          self->read();
        });
  }

  void stop() {
    live = false;
    std::error_code ignored;
    timer.cancel();
    descriptor.close(ignored);
  }
};

std::unique_ptr<VideoDeviceWatch> VideoDeviceWatch::open(asio::any_io_executor executor,
                                                         const std::filesystem::path& folder,
                                                         std::function<void()> changed) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return nullptr;
  auto state = std::make_shared<State>(std::move(executor), fd, folder, std::move(changed));
  // Can't move into the constructor: read calls shared_from_this, which needs an existing shared
  // owner.
  if (!state->start()) {
    state->stop();
    return nullptr;
  }
  return std::unique_ptr<VideoDeviceWatch>(new VideoDeviceWatch(std::move(state)));
}

VideoDeviceWatch::~VideoDeviceWatch() { state_->stop(); }

}  // namespace brindlet
