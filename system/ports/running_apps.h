#pragma once
// The processes of the apps that run now, apps named by their desktop entry id.
#include <string>
#include <string_view>
#include <vector>

namespace brindlet {

struct RunningApp {
  std::string desktopID;
  std::string name;            // the desktop entry's Name=
  std::vector<int> processes;  // lowest id first

  friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

class RunningApps {
 public:
  virtual ~RunningApps() = default;
  // This user's processes that belong to the app, lowest id first; empty when none runs.
  virtual std::vector<int> processesOf(std::string_view desktopID) = 0;
  // Every app that runs now, in the order of their lowest process ids.
  virtual std::vector<RunningApp> list() = 0;
};

}  // namespace brindlet
