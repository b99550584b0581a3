/*
 * Builds the set of services the system monitors read: each call makes new backend objects, held
 * by shared pointers, and `now` reads the system clock directly, so its time can jump when the
 * clock is set.
 */
#include "linux/linux_monitor_ports.h"

#include <chrono>
#include <memory>

#include "linux/inotify_folder_events.h"
#include "linux/proc_mount_table.h"
#include "linux/realtime_timer.h"
#include "linux/unavailable_ports.h"

namespace brindlet {

MonitorPorts linuxMonitorPorts() {
  return MonitorPorts{.wallClock = std::make_shared<RealtimeTimer>(),
                      .mounts = std::make_shared<ProcMountTable>(),
                      .folders = std::make_shared<InotifyFolderEvents>(),
                      .frontWindow = std::make_shared<NoFrontWindow>(),
                      .accessibility = std::make_shared<NoAccessibility>(),
                      .media = std::make_shared<NoMediaState>(),
                      .now = [] { return std::chrono::system_clock::now(); }};
}

}  // namespace brindlet
