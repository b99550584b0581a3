#pragma once
// Installed and running apps as a test sets them, keeping the threads their lists were read on.
#include <string>
#include <thread>
#include <vector>

#include "ports/installed_apps.h"
#include "ports/running_apps.h"

namespace brindlet::testing {

class FakeInstalledApps final : public InstalledApps {
 public:
  explicit FakeInstalledApps(std::vector<InstalledApp> apps = {}) : apps(std::move(apps)) {}

  std::vector<InstalledApp> all() override {
    readOn.push_back(std::this_thread::get_id());
    return apps;
  }

  std::vector<InstalledApp> apps;
  std::vector<std::thread::id> readOn;  // one per call of all()
};

class FakeRunningApps final : public RunningApps {
 public:
  std::vector<int> processesOf(std::string_view id) override {
    for (const RunningApp& app : apps) {
      if (app.desktopID == id) return app.processes;
    }
    return {};
  }
  std::vector<RunningApp> list() override {
    readOn.push_back(std::this_thread::get_id());
    return apps;
  }

  std::vector<RunningApp> apps;
  std::vector<std::thread::id> readOn;  // one per call of list()
};

}  // namespace brindlet::testing
