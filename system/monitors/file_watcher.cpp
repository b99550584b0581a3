/*
 * Turns the reports of a folder watch into changes tied to the paths that were asked for. watch()
 * normalises the set, resolves each entry to a root (a whole folder, or one file inside a folder)
 * and hands the merged folders to the port in one call. The handler it passes along leads to
 * handle(), which drops hidden names and repeats and then tries the path against each root, so one
 * report gives several changes when watched paths overlap.
 */
#include "monitors/file_watcher.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <utility>

#include "builtins/file_paths.h"

namespace brindlet {

namespace {

constexpr auto repeatWindow = std::chrono::seconds(1);
// Longer than repeatWindow, so an entry old enough to be pruned could no longer hold back a
// repeat.
constexpr auto keptWhenPruning = std::chrono::seconds(5);
constexpr std::size_t pruneAbove = 500;

std::optional<std::string> realPath(const std::string& path) {
  // With a null buffer realpath() allocates the result itself, so it is copied and then freed
  // here; a path that doesn't exist gives nothing.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string result(resolved);
  ::free(resolved);
  return result;
}

std::string parentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "notes.txt" gives ".", "/notes.txt" gives "/" and "/a/notes.txt" gives "/a".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The number of path components of `rest`, leaving out empty ones.
int componentCount(std::string_view rest) {
  int count = 0;
  bool inComponent = false;
  for (char c : rest) {
    if (c == '/') {
      inComponent = false;
    } else if (!inComponent) {
      inComponent = true;
      ++count;
    }
  }
  return count;
}

}  // namespace

FileWatcher::FileWatcher(std::shared_ptr<FolderEvents> folders, FolderEvents::Executor executor,
                         std::function<Timestamp()> now, std::function<void(Change)> onChange)
    : folders_(std::move(folders)),
      executor_(std::move(executor)),
      now_(std::move(now)),
      onChange_(std::move(onChange)) {}

FileWatcher::~FileWatcher() {
  // The handler given in watch() holds a bare this, so the watch is replaced before the members
  // go.
  if (!current_.empty()) folders_->watch({}, executor_, {});
}

FileWatcher::Root FileWatcher::rootFor(const std::string& watched) {
  struct stat info {};
  const bool exists = ::stat(watched.c_str(), &info) == 0;
  const bool isFolder = exists && S_ISDIR(info.st_mode);
  // A path that doesn't exist yet is judged by its name: "/a/new.txt" is taken for a file in "/a",
  // "/a/new" for a folder.
  const bool isFile = exists ? !isFolder
                             : !Builtins::pathExtension(Builtins::lastPathComponent(watched)).empty();
  if (isFile) {
    const std::string parent = parentFolder(watched);
    std::string directory = realPath(parent).value_or(parent);
    // Only the parent is resolved: a watched file that is itself a link keeps its own name, under
    // which the folder reports it.
    std::string file = Builtins::joinedPath(directory, Builtins::lastPathComponent(watched));
    return {watched, std::move(directory), std::move(file)};
  }
  return {watched, realPath(watched).value_or(watched), std::nullopt};
}

void FileWatcher::watch(const std::set<std::string>& paths) {
  std::set<std::string> wanted;
  for (const std::string& path : paths) {
    std::string normalised = Builtins::normalizePath(path);
    if (!normalised.empty()) wanted.insert(std::move(normalised));
  }
  if (wanted == current_) return;
  current_ = std::move(wanted);

  roots_.clear();
  std::map<std::string, bool> folders;  // folder -> with its subfolders
  for (const std::string& watched : current_) {
    Root root = rootFor(watched);
    // A folder wanted both for itself and as the parent of a watched file is listed once, with
    // subfolders, whichever comes first.
    folders[root.directory] |= !root.file.has_value();
    roots_.push_back(std::move(root));
  }
  std::vector<WatchedFolder> list;
  for (const auto& [path, withSubfolders] : folders) list.push_back({path, withSubfolders});

  auto handler = [this](std::string path, bool created) { handle(path, created); };
  folders_->watch(std::move(list), executor_, std::move(handler));
}

bool FileWatcher::isRepeat(const std::string& event, const std::string& path, const std::optional<Item>& item) {
  const Timestamp now = now_();
  // A dropped repeat doesn't renew the time: after a report at 0.0 s, repeats at 0.4 and 0.9 are
  // dropped and one at 1.1 is reported.
  if (auto last = recent_.find(path); last != recent_.end() && now - last->second.at < repeatWindow) {
    const Reported& reported = last->second;
    const bool sameItem = reported.item == item;
    if (sameItem && (reported.event == event || (reported.event == "added" && event == "changed"))) return true;
  }
  recent_[path] = Reported{event, item, now};
  if (recent_.size() > pruneAbove) {
    std::erase_if(recent_, [&](const auto& entry) { return now - entry.second.at >= keptWhenPruning; });
  }
  return false;
}

void FileWatcher::handle(const std::string& path, bool created) {
  if (Builtins::lastPathComponent(path).starts_with('.')) return;
  struct stat info {};
  std::optional<Item> item;
  // lstat() looks at a link itself, so a link whose target is missing still counts as existing.
  if (::lstat(path.c_str(), &info) == 0) item = Item{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  const std::string event = !item ? "removed" : created ? "added" : "changed";
  if (isRepeat(event, path, item)) return;

  for (const Root& root : roots_) {
    if (root.file) {
      if (*root.file == path) onChange_({root.watched, path, event, 0});
    } else {
      // The closing slash keeps "/a/bc" from counting as inside "/a/b"; the root "/" already has
      // it.
      const std::string prefix = root.directory.ends_with('/') ? root.directory
                                                               : root.directory + "/";
      if (path.size() > prefix.size() && path.starts_with(prefix)) {
        // For the folder "/a" and the path "/a/x/y.txt" the rest "x/y.txt" has two components, so
        // the depth is 1.
        const int depth = componentCount(std::string_view(path).substr(prefix.size())) - 1;
        onChange_({root.watched, path, event, depth});
      }
    }
  }
}

}  // namespace brindlet
