#pragma once
// The operating-system services that the system monitors read, handed in by their owner.
// Tests hand in fakes; the application and the command line the Linux backends.
#include <functional>
#include <memory>

#include "base/time.h"
#include "bus/bus.h"
#include "ports/accessibility_permission.h"
#include "ports/app_activity.h"
#include "ports/appearance_setting.h"
#include "ports/calendar_access.h"
#include "ports/display_server.h"
#include "ports/folder_events.h"
#include "ports/front_window.h"
#include "ports/key_presses.h"
#include "ports/keyboard_input.h"
#include "ports/location_service.h"
#include "ports/media_state.h"
#include "ports/mount_table.h"
#include "ports/network_status.h"
#include "ports/power_supply.h"
#include "ports/session_events.h"
#include "ports/wall_clock_timer.h"

namespace brindlet {

struct MonitorPorts {
  std::shared_ptr<AppActivity> apps{};
  std::shared_ptr<SessionEvents> session{};
  std::shared_ptr<WallClockTimer> wallClock{};
  std::shared_ptr<NetworkStatus> network{};
  std::shared_ptr<PowerSupply> power{};
  std::shared_ptr<MountTable> mounts{};
  std::shared_ptr<DisplayServer> display{};
  std::shared_ptr<AppearanceSetting> appearance{};
  std::shared_ptr<FolderEvents> folders{};
  std::shared_ptr<FolderEvents> screenshotFolders{};  // a watch of its own
  std::shared_ptr<FrontWindow> frontWindow{};
  std::shared_ptr<AccessibilityPermission> accessibility{};
  std::shared_ptr<MediaState> media{};
  std::shared_ptr<CalendarAccess> calendar{};
  std::shared_ptr<LocationService> location{};
  std::shared_ptr<KeyboardInput> keyboard{};  // every key typed in the session
  std::shared_ptr<KeyPresses> keyPresses{};  // keys pressed as if typed
  std::shared_ptr<Bus> bus{};  // the session bus, for the program's own messages
  std::function<Timestamp()> now{};
};

}  // namespace brindlet
