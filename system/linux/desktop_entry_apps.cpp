#include "linux/desktop_entry_apps.h"

#include "apps/desktop_entries.h"

namespace brindlet {

namespace {

InstalledApp installedApp(DesktopEntries::App entry) {
  return InstalledApp{std::move(entry.id), std::move(entry.localizedName), std::move(entry.icon), !entry.noDisplay};
}

}  // namespace

DesktopEntryApps::DesktopEntryApps() : folders_(DesktopEntries::applicationFolders()) {}

std::vector<InstalledApp> DesktopEntryApps::all() {
  std::vector<InstalledApp> apps;
  for (DesktopEntries::App& entry : DesktopEntries::installed(folders_)) apps.push_back(installedApp(std::move(entry)));
  return apps;
}

}  // namespace brindlet
