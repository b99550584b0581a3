#pragma once
// Changes inside folders, as the operating system reports them (inotify on Linux).
#include <asio/any_io_executor.hpp>
#include <functional>
#include <string>
#include <vector>

namespace brindlet {

struct WatchedFolder {
  std::string path;
  bool withSubfolders = false;  // also every folder below it, including those made later

  friend bool operator==(const WatchedFolder&, const WatchedFolder&) = default;
};

class FolderEvents {
 public:
  using Executor = asio::any_io_executor;
  // The changed item's full path, and whether it came into being there (made, or moved in).
  using Handler = std::function<void(std::string path, bool created)>;

  virtual ~FolderEvents() = default;

  // Reports every change of an item in the folders through handler, on executor, in place of
  // the folders watched before; an empty list stops watching. Folders that can't be watched
  // (missing, unreadable) are left out without a word. A folder that appears below a folder
  // watched with its subfolders is watched from then on, and what it already holds is
  // reported once as made.
  virtual void watch(std::vector<WatchedFolder> folders, Executor executor, Handler handler) = 0;
};

}  // namespace brindlet
