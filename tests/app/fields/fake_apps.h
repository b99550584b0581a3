#pragma once
// Installed and running apps as a test sets them, counting the questions asked.
#include <algorithm>
#include <string>
#include <vector>

#include "ports/installed_apps.h"
#include "ports/running_apps.h"

namespace brindlet::testing {

class FakeInstalledApps final : public InstalledApps {
 public:
  explicit FakeInstalledApps(std::vector<InstalledApp> apps = {}) : apps(std::move(apps)) {}

  std::optional<InstalledApp> find(std::string_view id) override {
    ++finds;
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& a) { return a.id == id; });
    if (found == apps.end()) return std::nullopt;
    return *found;
  }
  std::vector<InstalledApp> all() override { return apps; }

  std::vector<InstalledApp> apps;
  int finds = 0;
};

class FakeRunningApps final : public RunningApps {
 public:
  std::vector<int> processesOf(std::string_view id) override {
    for (const RunningApp& app : apps) {
      if (app.desktopID == id) return app.processes;
    }
    return {};
  }
  std::vector<RunningApp> list() override { return apps; }

  std::vector<RunningApp> apps;
};

}  // namespace brindlet::testing
