#pragma once
// Which implementation serves each of the system actions' services on this computer.
#include <filesystem>
#include <memory>

#include "actions/system_services.h"
#include "notify/bus_notifier.h"
#include "ports/folder_change_log.h"

namespace brindlet::Composition {

// The Linux backends: the running apps from /proc, the desktop's programs, the program's own
// sounds beside the executable (<prefix>/share/brindlet/Sounds), notifications, media players
// and power on the buses (connected when a step first needs them). Services this session lacks
// stay empty.
std::shared_ptr<const SystemServices> linuxSystemServices();
// The same, showing notifications through this notifier (whose clicks the application takes)
// and, where given, dialogs through the application's.
std::shared_ptr<const SystemServices> linuxSystemServices(std::shared_ptr<BusNotifier> notifier,
                                                          std::shared_ptr<Dialogs> dialogs = nullptr);
// A notifier on the session bus that opens files and links with the desktop's opener.
std::shared_ptr<BusNotifier> linuxNotifier();
// What changed in the folder, through inotify.
std::unique_ptr<FolderChangeLog> linuxFolderChangeLog(std::filesystem::path folder);

}  // namespace brindlet::Composition
