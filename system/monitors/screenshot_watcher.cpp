/*
 * Follows two nested folders through one folder watch and turns fresh image files into events.
 * start() asks for the pictures folder and sets the watch; what the watch reports goes to
 * handle(), which either sets the watch anew, when part of the awaited path was made, or passes
 * the path to screenshotAt() and emits what that gives. awaited_ is empty while both folders
 * exist, and announced_ keeps a file from being emitted twice between a start and a stop.
 */
#include "monitors/screenshot_watcher.h"

#include <sys/stat.h>

#include <array>
#include <string_view>
#include <utility>

#include "builtins/file_paths.h"

namespace brindlet {

namespace {

constexpr std::string_view subfolderName = "Screenshots";
constexpr auto freshFor = std::chrono::seconds(60);

// The text after the last dot decides, with ASCII capitals lowered, so "shot.old.PNG" counts as
// "png". A name without a dot, or with nothing after it, is no image.
bool isImageName(std::string_view name) {
  static constexpr std::array<std::string_view, 11> extensions{
      "png", "jpg", "jpeg", "webp", "avif", "gif", "bmp", "tif", "tiff", "heic", "jxl"};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::string_view known : extensions) {
    if (extension == known) return true;
  }
  return false;
}

// Seconds and nanoseconds are joined before the cast, so the fraction of a second is kept as far
// as Timestamp's duration can hold it.
Timestamp modified(const struct stat& info) {
  return Timestamp(std::chrono::duration_cast<Timestamp::duration>(
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

}  // namespace

ScreenshotWatcher::ScreenshotWatcher(std::shared_ptr<FolderEvents> folders,
                                     asio::any_io_executor executor,
                                     std::function<std::filesystem::path()> pictures,
                                     std::function<Timestamp()> now, Emit emit,
                                     std::vector<std::string> namePrefixes)
    : folders_(std::move(folders)),
      executor_(std::move(executor)),
      pictures_(std::move(pictures)),
      now_(std::move(now)),
      emit_(std::move(emit)),
      namePrefixes_(std::move(namePrefixes)) {}

void ScreenshotWatcher::start() {
  if (running_ || !folders_) return;
  running_ = true;
  // Files already in the folders give nothing at this point; a folder's content is read in
  // handle() alone, after an awaited folder was made.
  picturesFolder_ = pictures_();
  watchFolders();
}

void ScreenshotWatcher::stop() {
  if (!running_) return;
  running_ = false;
  // The empty list and handler take the place of the handler that captured this object.
  folders_->watch({}, executor_, {});
  announced_.clear();
}

// The folders that exist are watched. The first one missing is waited for in the nearest
// folder above it that exists, and watched, with its fresh screenshots announced, once it is
// made.
void ScreenshotWatcher::watchFolders() {
  const std::filesystem::path subfolder = picturesFolder_ / subfolderName;
  std::error_code error;
  std::vector<WatchedFolder> watched;
  awaited_.clear();
  if (std::filesystem::is_directory(picturesFolder_, error)) {
    watched.push_back({picturesFolder_.string()});
    if (std::filesystem::is_directory(subfolder, error)) {
      watched.push_back({subfolder.string()});
    } else {
      awaited_ = subfolder;
    }
  } else {
    awaited_ = picturesFolder_;
    std::filesystem::path above = picturesFolder_.parent_path();
    // Climbs until a folder exists or the root, which is its own parent, is reached. With
    // /data/Pictures missing and /data there, /data is watched.
    while (!above.empty() && above != above.parent_path() && !std::filesystem::is_directory(above, error)) {
      above = above.parent_path();
    }
    if (!above.empty()) watched.push_back({above.string()});
  }
  folders_->watch(std::move(watched), executor_,
                  [this](std::string path, bool created) { handle(path, created); });
}

void ScreenshotWatcher::announceFreshIn(const std::filesystem::path& folder) {
  std::error_code error;
  // If the folder can't be opened, the iterator starts at its end and nothing is announced.
  // Folders inside it are not entered.
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    if (auto event = screenshotAt(item.path().string(), now_())) emit_(std::move(*event));
  }
}

void ScreenshotWatcher::handle(const std::string& path, bool created) {
  if (!running_ || !created) return;
  const std::string awaited = awaited_.string();
  // A match means that the awaited folder, or one above it, was made. The added slash keeps a new
  // /data/a from matching an awaited /data/ab/Pictures.
  if (!awaited.empty() && (path == awaited || awaited.starts_with(path + "/"))) {
    // The folders below it may have been made along with it: those now watched are read.
    const std::filesystem::path before = awaited_;
    // This rewrites awaited_, hence the copy taken first. The watch is asked for before the
    // folders are read; a file met both ways is emitted once, thanks to announced_.
    watchFolders();
    // When only the subfolder was missing, the pictures folder was already being watched and isn't
    // read again.
    if (before == picturesFolder_ && awaited_ != picturesFolder_) announceFreshIn(picturesFolder_);
    if (awaited_.empty()) announceFreshIn(picturesFolder_ / subfolderName);
    return;
  }
  if (auto event = screenshotAt(path, now_())) emit_(std::move(*event));
}

std::optional<TriggerEvent> ScreenshotWatcher::screenshotAt(const std::string& path,
                                                            Timestamp now) {
  const std::string_view name = Builtins::lastPathComponent(path);
  if (!ScreenshotNames::isScreenshotName(name, namePrefixes_) || !isImageName(name)) {
    return std::nullopt;
  }
  struct stat info {};
  // stat follows a symbolic link, so type, identity and age are those of the file it points to.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string identity = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
  // An age of 59 s passes and one of exactly 60 s doesn't; a write time ahead of `now` gives a
  // negative age and passes. A file refused here isn't remembered, so it can still be announced
  // after a later write.
  if (announced_.contains(identity) || now - modified(info) >= freshFor) return std::nullopt;
  announced_.insert(std::move(identity));
  // For "/data/Pictures/a.png" this leaves "/data/Pictures/", and the slash is then dropped; a
  // lone "/" is kept.
  std::string folder = path.substr(0, path.size() - name.size());
  if (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  return TriggerEvent("screenshot",
                      {{"path", path}, {"name", std::string(name)}, {"folder", std::move(folder)},
                       {"kind", ""}},
                      now);
}

}  // namespace brindlet
