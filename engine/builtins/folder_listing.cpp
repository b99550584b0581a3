/*
 * Lists a folder's visible items, filtered by kind and name and then sorted. items checks the
 * folder and reads its names, collect walks them and offers each to a Collector, and the collected
 * list is sorted at the end. Filtering decides only what is listed, not where the walk goes: a
 * subfolder that doesn't fit the pattern is still searched.
 */
#include "builtins/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "builtins/file_paths.h"
#include "builtins/file_times.h"
#include "builtins/file_system_error.h"
#include "logic/name_pattern.h"
#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::FolderListing {

namespace {

// The defaults stand for an item that can't be examined, such as one deleted during the walk: not
// a folder, and older than any real date.
struct Entry {
  bool isFolder = false;
  Timestamp modified = Timestamp::min();
};

Entry readEntry(const std::string& path) {
  struct stat status {};
  // lstat doesn't follow links, so a link to a folder counts as a file and isn't entered. That
  // keeps a link to a parent folder from sending the walk round in circles.
  if (::lstat(path.c_str(), &status) != 0) return {};
  return {S_ISDIR(status.st_mode), Builtins::fileTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec)};
}

// The names in a folder that are not hidden, in the file system's order; nothing when it
// can't be read, with errno telling why.
std::optional<std::vector<std::string>> visibleNames(const std::string& folder) {
  DIR* stream = ::opendir(folder.c_str());
  if (!stream) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(stream)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  ::closedir(stream);
  return names;
}

class Collector {
 public:
  Collector(Kinds kinds, std::string_view matching) : kinds_(kinds), pattern_(NamePattern::regex(matching)) {}

  void consider(const std::string& path, const std::string& name, const Entry& entry) {
    if (kinds_ == Kinds::files && entry.isFolder) return;
    if (kinds_ == Kinds::folders && !entry.isFolder) return;
    if (!NamePattern::fits(name, pattern_)) return;
    items_.push_back(Item{path, name, entry.modified});
  }

  std::vector<Item>& items() { return items_; }

 private:
  Kinds kinds_;
  std::optional<Regex> pattern_;
  std::vector<Item> items_;
};

// Each entry, and with `subfolders` depth first what lies inside it.
void collect(const std::string& top, std::vector<std::string> topNames, bool subfolders, Collector& collector) {
  struct Level {
    std::string folder;
    std::vector<std::string> names;
    std::size_t next = 0;
  };
  // An explicit stack in place of recursion: each level remembers the next name to visit, so the
  // walk resumes there once a subfolder is done.
  std::vector<Level> levels;
  levels.push_back(Level{top, std::move(topNames)});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.names.size()) {
      levels.pop_back();
      continue;
    }
    const std::string& name = level.names[level.next++];
    std::string path = Builtins::joinedPath(level.folder, name);
    const Entry entry = readEntry(path);
    collector.consider(path, name, entry);
    if (!subfolders || !entry.isFolder) continue;
    // push_back may move the levels, so level and name must not be used after it. A subfolder that
    // can't be opened is skipped, whereas the top folder makes items throw.
    if (auto inner = visibleNames(path)) levels.push_back(Level{std::move(path), std::move(*inner)});
  }
}

}  // namespace

// An unknown text gives nothing, here and in orderFromRaw, which leaves the fallback to the
// caller.
std::optional<Kinds> kindsFromRaw(std::string_view text) {
  if (text == "files") return Kinds::files;
  if (text == "folders") return Kinds::folders;
  if (text == "both") return Kinds::both;
  return std::nullopt;
}

std::optional<Order> orderFromRaw(std::string_view text) {
  if (text == "name") return Order::name;
  if (text == "newest") return Order::newest;
  if (text == "oldest") return Order::oldest;
  return std::nullopt;
}

std::vector<Item> items(std::string_view folder, std::string_view matching, Kinds kinds, bool subfolders,
                        Order order) {
  const std::string path = Builtins::normalizePath(folder);
  struct stat status {};
  // stat follows links here, so the top folder itself may be a link to one.
  if (path.empty() || ::stat(path.c_str(), &status) != 0) {
    throw BrindletError::message("There's no folder at " + std::string(folder));
  }
  if (!S_ISDIR(status.st_mode)) throw BrindletError::message(std::string(folder) + " is a file, not a folder");

  std::optional<std::vector<std::string>> names = visibleNames(path);
  // errno still holds opendir's reason, so no other call may come between.
  if (!names) throwFileSystemError("Couldn't read the folder " + brindlet::quoted(path), errno);

  Collector collector(kinds, matching);
  collect(path, std::move(*names), subfolders, collector);

  std::vector<Item>& found = collector.items();
  switch (order) {
    case Order::name:
      // Compares whole paths, which sorts by folder before name when subfolders are included.
      // Items that tie in any of the three orders keep the order of the walk.
      std::stable_sort(found.begin(), found.end(), [](const Item& a, const Item& b) {
        return text::localizedStandardCompare(a.path, b.path) < 0;
      });
      break;
    case Order::newest:
      std::stable_sort(found.begin(), found.end(), [](const Item& a, const Item& b) { return a.modified > b.modified; });
      break;
    case Order::oldest:
      std::stable_sort(found.begin(), found.end(), [](const Item& a, const Item& b) { return a.modified < b.modified; });
      break;
  }
  // found is a reference into the collector, so without the move the whole list would be copied.
  return std::move(found);
}

}  // namespace brindlet::FolderListing
