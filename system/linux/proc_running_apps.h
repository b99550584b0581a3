#pragma once
// The running apps as /proc shows them: each of this user's processes belongs to the app whose
// desktop file launched it, else to the app whose systemd unit holds it.
#include "ports/running_apps.h"

namespace brindlet {

class ProcRunningApps final : public RunningApps {
 public:
  std::vector<int> processesOf(std::string_view desktopID) override;
  std::vector<RunningApp> list() override;
};

}  // namespace brindlet
