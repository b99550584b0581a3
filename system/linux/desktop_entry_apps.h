#pragma once
// The installed apps as the desktop entries in the XDG "applications" folders describe them;
// the folders are read again at each call, so an app installed meanwhile is found.
#include <filesystem>
#include <vector>

#include "ports/installed_apps.h"

namespace brindlet {

class DesktopEntryApps final : public InstalledApps {
 public:
  // The folders of $XDG_DATA_HOME and $XDG_DATA_DIRS.
  DesktopEntryApps();
  explicit DesktopEntryApps(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

  std::vector<InstalledApp> all() override;

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace brindlet
