/*
 * Reports changes in a set of folders, and if asked in everything below them, by reading inotify
 * events asynchronously. Each call of watch() replaces the previous Watch object, which owns the
 * inotify descriptor and maps its watch numbers to folder paths. Events are read in batches,
 * joined with their folder's path and passed to the handler; folders that appear or move away add
 * or drop watches on the way. The pending read keeps the Watch alive, and its live flag silences
 * it once stopped.
 */
#include "linux/inotify_folder_events.h"

#include <sys/inotify.h>

#include <algorithm>
#include <array>
#include <asio/posix/stream_descriptor.hpp>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "builtins/file_paths.h"

namespace brindlet {

namespace {

// IN_ONLYDIR makes adding a watch fail for a path that isn't a folder, and IN_EXCL_UNLINK ends the
// events of files that are deleted but still open.
constexpr uint32_t watchedChanges = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE |
                                    IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR |
                                    IN_EXCL_UNLINK;

}  // namespace

struct InotifyFolderEvents::Watch : std::enable_shared_from_this<Watch> {
  struct Folder {
    std::string path;
    bool withSubfolders = false;
  };

  Watch(Executor executor, Handler handler, int fd)
      : descriptor(std::move(executor), fd), handler(std::move(handler)) {}

  asio::posix::stream_descriptor descriptor;
  Handler handler;
  std::map<int, Folder> folders;  // by watch descriptor
  std::array<char, 16 * 1024> buffer{};
  // Checked again after calls to the handler, as the handler may itself replace or end the watch.
  bool live = true;

  // Watches `path`, and when asked every folder below it; with `report`, every item found
  // below it is reported as made.
  void add(const std::string& path, bool withSubfolders, bool report) {
    // Watched before it is listed, so an item made in between isn't missed, though it may be
    // reported twice.
    const int wd = inotify_add_watch(descriptor.native_handle(), path.c_str(), watchedChanges);
    if (wd < 0) return;
    folders[wd] = {path, withSubfolders};
    if (!withSubfolders) return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
      const std::string item = it->path().string();
      if (report && live) handler(item, true);
      std::error_code typeError;
      // is_directory follows symbolic links, so links are ruled out separately; a link to a parent
      // folder would otherwise recurse in a loop.
      if (it->is_directory(typeError) && !it->is_symlink(typeError)) add(item, true, report);
    }
  }

  // Forgets the watches of a folder that moved away, and of those below it.
  void drop(const std::string& path) {
    // The slash keeps siblings apart: dropping "/a/b" matches "/a/b/c" but not "/a/bc".
    const std::string below = path + "/";
    for (auto it = folders.begin(); it != folders.end();) {
      if (it->second.path == path || it->second.path.starts_with(below)) {
        // inotify follows a folder when it moves, so a watch left in place would go on reporting
        // under the old path.
        inotify_rm_watch(descriptor.native_handle(), it->first);
        it = folders.erase(it);
      } else {
        ++it;
      }
    }
  }

  // `name` is the item's name inside the watched folder; empty for the folder itself.
  void handle(const inotify_event& event, std::string_view name) {
    if (event.mask & IN_IGNORED) {
      // The kernel has ended this watch, because the folder was deleted or drop() removed it; in
      // the latter case there is nothing left to erase.
      folders.erase(event.wd);
      return;
    }
    const auto folder = folders.find(event.wd);
    if (folder == folders.end() || name.empty()) return;
    const bool withSubfolders = folder->second.withSubfolders;
    const std::string path = Builtins::joinedPath(folder->second.path, name);
    // True for items made or moved in; other changes, deletion included, are reported with false.
    const bool created = event.mask & (IN_CREATE | IN_MOVED_TO);
    const bool isFolder = event.mask & IN_ISDIR;

    if (isFolder && (event.mask & IN_MOVED_FROM)) drop(path);
    handler(path, created);
    // Items may have been made inside before the watch existed. When "a/b" is created quickly,
    // only "a" gives an event, and this listing finds and reports "b".
    if (isFolder && created && withSubfolders && live) add(path, true, true);
  }

  void read() {
    descriptor.async_read_some(
        asio::buffer(buffer), [self = shared_from_this()](std::error_code error, std::size_t size) {
          if (!self->live || error) return;
          for (std::size_t offset = 0; offset + sizeof(inotify_event) <= size && self->live;) {
            inotify_event event;
            // Copied out because the char buffer isn't guaranteed to be aligned for the struct.
            std::memcpy(&event, self->buffer.data() + offset, sizeof event);
            // The name follows the fixed part, padded with zero bytes to event.len.
            const char* name = self->buffer.data() + offset + sizeof event;
            const std::size_t room = std::min<std::size_t>(event.len, size - offset - sizeof event);
            self->handle(event, std::string_view(name, strnlen(name, room)));
            // event.len includes the padding: a 16-byte header with a name field of 16 bytes puts
            // the next event 32 bytes on.
            offset += sizeof event + event.len;
          }
          // The next read starts only when the batch is done, since both use the same buffer.
          if (self->live) self->read();
        });
  }

  void stop() {
    live = false;
    std::error_code ignored;
    // Closing cancels the pending read and gives up all the watches on the descriptor.
    descriptor.close(ignored);
  }
};

InotifyFolderEvents::~InotifyFolderEvents() {
  if (current_) current_->stop();
}

void InotifyFolderEvents::watch(std::vector<WatchedFolder> folders, Executor executor,
                                Handler handler) {
  if (current_) std::exchange(current_, nullptr)->stop();
  // An empty list simply ends the watching.
  if (folders.empty()) return;
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return;
  current_ = std::make_shared<Watch>(std::move(executor), std::move(handler), fd);
  for (const WatchedFolder& folder : folders) current_->add(folder.path, folder.withSubfolders, false);
  // Events that arrived while the folders were being added wait in the kernel's queue until this
  // first read.
  current_->read();
}

}  // namespace brindlet
