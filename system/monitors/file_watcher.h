#pragma once
// Watches the files and folders that file triggers name and reports each change once: what was
// added, changed or removed, which watched path it belongs to and how deep below it lies.
// Within a second of a change reported for a path, the same change of the same item is dropped,
// and so is a change of an item just added (it is still being written); an item that comes
// back under the name is new. Hidden items (names starting with a point) are never reported.
// Runs on its owner's strand.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/time.h"
#include "ports/folder_events.h"

namespace brindlet {

class FileWatcher {
 public:
  struct Change {
    std::string watched;  // the watched path it belongs to, as normalised
    std::string path;     // the changed item
    std::string event;    // "added", "changed" or "removed"
    int depth = 0;        // 0 directly in a watched folder or for a watched file itself

    friend bool operator==(const Change&, const Change&) = default;
  };

  FileWatcher(std::shared_ptr<FolderEvents> folders, FolderEvents::Executor executor,
              std::function<Timestamp()> now, std::function<void(Change)> onChange);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  // Watches exactly these paths ("~" and trailing slashes allowed; empty texts ignored). The
  // same set again leaves the watch untouched; an empty set stops it.
  void watch(const std::set<std::string>& paths);

  // One change reported by the folder watch: the item's path and whether it was just made or
  // moved in. Decides the change's word by whether the item exists now.
  void handle(const std::string& path, bool created);

 private:
  struct Root {
    std::string watched;
    std::string directory;            // the folder watched for it
    std::optional<std::string> file;  // for a watched file: its path inside `directory`
  };

  // Which item a path names: its device and inode; nothing for one that is gone.
  struct Item {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const Item&, const Item&) = default;
  };
  // The last change reported for a path.
  struct Reported {
    std::string event;
    std::optional<Item> item;
    Timestamp at;
  };

  static Root rootFor(const std::string& watched);
  bool isRepeat(const std::string& event, const std::string& path, const std::optional<Item>& item);

  std::shared_ptr<FolderEvents> folders_;
  FolderEvents::Executor executor_;
  std::function<Timestamp()> now_;
  std::function<void(Change)> onChange_;
  std::vector<Root> roots_;
  std::set<std::string> current_;
  std::map<std::string, Reported> recent_;  // by path
};

}  // namespace brindlet
