#pragma once
// Which implementation serves each of the system actions' services on this computer.
#include <filesystem>
#include <memory>
#include <string>

#include "actions/system_services.h"
#include "calendar/eds_calendar.h"
#include "linux/xwayland_notice.h"
#include "notify/bus_notifier.h"
#include "ports/folder_change_log.h"
#include "ports/installed_apps.h"
#include "ports/running_apps.h"

namespace brindlet::Composition {

// Writes the sentence on a line of standard error.
void sayOnStandardError(std::string sentence);

// The Linux backends: the running apps from /proc, the desktop's programs, the program's own
// sounds beside the executable (<prefix>/share/brindlet/Sounds), notifications, media players
// and power on the buses (connected when a step first needs them). Services this session lacks
// stay empty.
// What steps say once of this session's limits (such as a Wayland session's X11 features
// reaching X11 windows only) goes to standard error.
std::shared_ptr<const SystemServices> linuxSystemServices();
// The same, showing notifications through this notifier (whose clicks the application takes),
// where given, dialogs through the application's, telling `tell` what steps say once, and
// reaching the calendars through `calendar`.
std::shared_ptr<const SystemServices> linuxSystemServices(std::shared_ptr<BusNotifier> notifier,
                                                          std::shared_ptr<Dialogs> dialogs = nullptr,
                                                          XwaylandNotice::Tell tell = sayOnStandardError,
                                                          std::shared_ptr<CalendarAccess> calendar = std::make_shared<EdsCalendar>());
// The installed apps from their desktop entries, and the running ones read as the system
// actions read them: what the application's app catalogue is made from.
struct AppPorts {
  std::shared_ptr<InstalledApps> installed;
  std::shared_ptr<RunningApps> running;
};
AppPorts linuxAppPorts();
// A notifier on the session bus that opens files and links with the desktop's opener.
std::shared_ptr<BusNotifier> linuxNotifier();
// What changed in the folder, through inotify.
std::unique_ptr<FolderChangeLog> linuxFolderChangeLog(std::filesystem::path folder);

}  // namespace brindlet::Composition
