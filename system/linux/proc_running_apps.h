#pragma once
// The running apps as /proc and the X11 window manager show them: each of this user's processes
// belongs to the app whose desktop file launched it, else to the app whose systemd unit holds
// it, else to the app its windows on the client list belong to (apps/window_apps.h).
#include "ports/running_apps.h"

namespace brindlet {

class ProcRunningApps final : public RunningApps {
 public:
  std::vector<int> processesOf(std::string_view desktopID) override;
  std::vector<RunningApp> list() override;
};

}  // namespace brindlet
