/*
 * Answers the actions' queries from public containers the test fills, and appends each command to
 * a public vector the test compares afterwards. The coroutines finish without waiting for
 * anything, but they start only when awaited, so a call whose result is dropped records nothing.
 * No lock guards the containers.
 */
#pragma once
// Scriptable stand-ins for the services the system actions use beyond the monitors' ones.
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "actions/system_services.h"
#include "base/brindlet_error.h"

namespace brindlet::testing {

struct FakeRunningApps : RunningApps {
  // An unknown id and an app listed without processes give the same empty result.
  std::vector<int> processesOf(std::string_view id) override {
    const auto found = running.find(std::string(id));
    return found == running.end() ? std::vector<int>() : found->second;
  }
  // In the order of the apps' lowest process ids; an app without a name in `names` is called by
  // its id.
  std::vector<RunningApp> list() override {
    std::vector<RunningApp> apps;
    for (const auto& [id, pids] : running) {
      // An app without processes counts as not running. Skipping it also keeps the sort below from
      // calling front() on an empty vector.
      if (pids.empty()) continue;
      const auto name = names.find(id);
      apps.push_back({id, name == names.end() ? id : name->second, pids});
    }
    // Only the first id of each app is compared, so the lists in `running` must be ascending for
    // it to be the lowest.
    std::sort(apps.begin(), apps.end(),
              [](const RunningApp& a, const RunningApp& b) { return a.processes.front() < b.processes.front(); });
    return apps;
  }
  std::map<std::string, std::vector<int>> running;
  std::map<std::string, std::string> names;
};

struct FakeMusicPlayers : MusicPlayers {
  asio::awaitable<std::vector<MusicPlayer>> running() override { co_return players; }
  asio::awaitable<void> command(std::string busName, std::string method) override {
    commands.push_back(busName + " " + method);
    co_return;
  }
  std::vector<MusicPlayer> players;
  std::vector<std::string> commands;
};

struct FakePowerControl : PowerControl {
  asio::awaitable<void> suspend() override {
    calls.push_back("suspend");
    co_return;
  }
  asio::awaitable<void> displayOff() override {
    calls.push_back("displayOff");
    co_return;
  }
  asio::awaitable<void> keepAwake(std::chrono::seconds period) override {
    // Recorded in whole seconds, so a period of one minute reads "keepAwake 60".
    calls.push_back("keepAwake " + std::to_string(period.count()));
    co_return;
  }
  asio::awaitable<void> stopKeepingAwake() override {
    calls.push_back("stop");
    co_return;
  }
  // One list for all four calls, so their order relative to each other can be checked too.
  std::vector<std::string> calls;
};

struct FakeNotifier : Notifier {
  asio::awaitable<void> post(std::string title, std::string body, bool sound, NotificationClick click) override {
    posted.push_back({title, body, sound, click});
    co_return;
  }
  struct Posted {
    std::string title, body;
    bool sound;
    NotificationClick click;
  };
  std::vector<Posted> posted;
};

}  // namespace brindlet::testing
