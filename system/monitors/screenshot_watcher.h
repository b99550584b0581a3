#pragma once
// Notices new screenshots in the Pictures folder (xdg-user-dirs) and its "Screenshots"
// subfolder, where desktops save them; either is watched from when it appears, also after the
// start. An image whose name starts as the desktop names screenshots (ScreenshotNames:
// "Screenshot", or GNOME's word for it in the person's language) that comes into being there
// (made, or moved in) and was last written less than a minute ago gives one
// "screenshot" event; a file is known by its device and inode, so renaming it announces nothing
// new. No tool's name says what was taken, so "kind" is empty. Runs on its owner's strand.
#include <asio/any_io_executor.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/time.h"
#include "model/run_record.h"
#include "ports/folder_events.h"
#include "state/screenshot_names.h"

namespace brindlet {

class ScreenshotWatcher {
 public:
  using Emit = std::function<void(TriggerEvent)>;
  // `pictures` gives the folder to watch, asked at every start; `namePrefixes`, what a
  // screenshot's name starts with.
  ScreenshotWatcher(std::shared_ptr<FolderEvents> folders, asio::any_io_executor executor,
                    std::function<std::filesystem::path()> pictures,
                    std::function<Timestamp()> now, Emit emit,
                    std::vector<std::string> namePrefixes = ScreenshotNames::prefixes());
  // Stops watching: the folder watch holds this watcher's handler.
  ~ScreenshotWatcher() { stop(); }
  ScreenshotWatcher(const ScreenshotWatcher&) = delete;
  ScreenshotWatcher& operator=(const ScreenshotWatcher&) = delete;

  // Both do nothing when already in that state. Stopping forgets what was announced.
  void start();
  void stop();
  bool isRunning() const { return running_; }

  // The event for an item that came into being at `path`, or nothing: not a screenshot's name,
  // gone, already announced, or written 60 s or more before `now`.
  std::optional<TriggerEvent> screenshotAt(const std::string& path, Timestamp now);

 private:
  void watchFolders();
  void announceFreshIn(const std::filesystem::path& folder);
  void handle(const std::string& path, bool created);

  std::shared_ptr<FolderEvents> folders_;
  asio::any_io_executor executor_;
  std::function<std::filesystem::path()> pictures_;
  std::function<Timestamp()> now_;
  Emit emit_;
  std::vector<std::string> namePrefixes_;
  bool running_ = false;
  std::filesystem::path picturesFolder_;
  std::filesystem::path awaited_;  // the first of the two folders that doesn't exist yet
  std::set<std::string> announced_;  // "<device>:<inode>"
};

}  // namespace brindlet
