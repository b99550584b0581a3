/*
 * Lists the installed apps from their desktop entries, each marked with whether the current
 * desktop should show it.
 */
#include "linux/desktop_entry_apps.h"

#include "apps/current_desktop.h"
#include "apps/desktop_entries.h"

namespace brindlet {

namespace {

InstalledApp installedApp(DesktopEntries::App entry, const std::vector<std::string>& desktops) {
  // Asked before the entry's strings are moved out below, since the check needs the entry whole.
  const bool listed = DesktopEntries::isListed(entry, desktops);
  return InstalledApp{std::move(entry.id), std::move(entry.localizedName), std::move(entry.icon), listed};
}

}  // namespace

DesktopEntryApps::DesktopEntryApps() : folders_(DesktopEntries::applicationFolders()) {}

std::vector<InstalledApp> DesktopEntryApps::all() {
  const std::vector<std::string> desktops = CurrentDesktop::each(CurrentDesktop::ofThisSession());
  std::vector<InstalledApp> apps;
  for (DesktopEntries::App& entry : DesktopEntries::installed(folders_)) {
    // Entries the desktop hides are returned too, with their listed flag false.
    apps.push_back(installedApp(std::move(entry), desktops));
  }
  return apps;
}

}  // namespace brindlet
