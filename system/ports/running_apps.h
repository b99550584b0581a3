#pragma once
// The processes of the apps that run now, apps named by their desktop entry id.
#include <string_view>
#include <vector>

namespace brindlet {

class RunningApps {
 public:
  virtual ~RunningApps() = default;
  // This user's processes that belong to the app, lowest id first; empty when none runs.
  virtual std::vector<int> processesOf(std::string_view desktopID) = 0;
};

}  // namespace brindlet
