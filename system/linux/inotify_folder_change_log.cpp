#include "linux/inotify_folder_change_log.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace brindlet {

namespace {

// Every change of an item's contents, name or presence, and the folder itself going away.
constexpr uint32_t loggedChanges = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                    IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                    IN_ONLYDIR;
// The folder itself is gone or elsewhere.
constexpr uint32_t everythingUnknown = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

}  // namespace

InotifyFolderChangeLog::InotifyFolderChangeLog(std::filesystem::path folder)
    : folder_(std::move(folder)), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

InotifyFolderChangeLog::~InotifyFolderChangeLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool InotifyFolderChangeLog::startWatching() {
  if (fd_ < 0) return false;
  watch_ = inotify_add_watch(fd_, folder_.c_str(), loggedChanges);
  return watch_ >= 0;
}

std::optional<std::set<std::string>> InotifyFolderChangeLog::takeChanges() {
  // Not watched yet: whatever is there now is read whole, and changes count from here.
  if (watch_ < 0) {
    startWatching();
    return std::nullopt;
  }
  std::set<std::string> names;
  bool unknown = false;
  alignas(inotify_event) std::array<char, 16 * 1024> buffer;
  for (;;) {
    const ssize_t size = ::read(fd_, buffer.data(), buffer.size());
    if (size < 0 && errno == EINTR) continue;
    if (size <= 0) break;  // EAGAIN: nothing more waiting
    for (std::size_t offset = 0; offset + sizeof(inotify_event) <= std::size_t(size);) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + offset, sizeof event);
      const char* name = buffer.data() + offset + sizeof event;
      const std::size_t room = std::min<std::size_t>(event.len, size - offset - sizeof event);
      if (event.mask & IN_Q_OVERFLOW) {
        unknown = true;
      } else if (event.wd != watch_) {
        // left over from a watch given up before
      } else if (event.mask & everythingUnknown) {
        unknown = true;
      } else if (event.len > 0) {
        names.emplace(name, strnlen(name, room));
      }
      offset += sizeof event + event.len;
    }
  }
  if (!unknown) return names;
  // Watched again from now (a folder made anew at the path is a new watch), and read whole.
  if (watch_ >= 0) inotify_rm_watch(fd_, watch_);
  watch_ = -1;
  startWatching();
  return std::nullopt;
}

}  // namespace brindlet
