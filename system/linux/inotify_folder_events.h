#pragma once
// Folder changes through inotify. inotify watches one folder at a time, so a folder watched
// with its subfolders gets one watch per folder, and a folder that appears later is added and
// looked through once.
#include <memory>

#include "ports/folder_events.h"

namespace brindlet {

class InotifyFolderEvents final : public FolderEvents {
 public:
  InotifyFolderEvents() = default;
  ~InotifyFolderEvents() override;

  // Call on `executor` (the owner's strand), where the handler runs too.
  void watch(std::vector<WatchedFolder> folders, Executor executor, Handler handler) override;

 private:
  struct Watch;
  std::shared_ptr<Watch> current_;
};

}  // namespace brindlet
