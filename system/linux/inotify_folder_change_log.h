#pragma once
// The changes of one folder through an inotify watch that is read, without waiting, each time
// the caller asks. A folder that isn't there yet is looked for again at every question.
#include <filesystem>

#include "ports/folder_change_log.h"

namespace brindlet {

class InotifyFolderChangeLog final : public FolderChangeLog {
 public:
  explicit InotifyFolderChangeLog(std::filesystem::path folder);
  ~InotifyFolderChangeLog() override;
  InotifyFolderChangeLog(const InotifyFolderChangeLog&) = delete;
  InotifyFolderChangeLog& operator=(const InotifyFolderChangeLog&) = delete;

  std::optional<std::set<std::string>> takeChanges() override;

 private:
  // Watches the folder when it is there; whether it is watched now.
  bool startWatching();

  std::filesystem::path folder_;
  int fd_ = -1;
  int watch_ = -1;
};

}  // namespace brindlet
