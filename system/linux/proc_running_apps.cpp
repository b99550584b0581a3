/*
 * Finds this user's running apps from /proc and then from the X11 client windows. One walk hands
 * each process it can match, with its app, to a callback; the public methods use it to collect one
 * app's process ids or to group the processes by app.
 */
#include "linux/proc_running_apps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "apps/desktop_entries.h"
#include "apps/host_app.h"
#include "apps/window_apps.h"
#include "linux/x11_window_owners.h"

namespace brindlet {

namespace {

bool isThisUsers(int pid) {
  struct stat info {};
  // A process that has ended meanwhile makes stat fail and counts as not this user's.
  return stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == getuid();
}

// Calls found(pid, app) for each of this user's processes (but this one) that belongs to an
// app: in the order /proc lists them, then those known by their windows.
void eachAppProcess(const std::function<void(int, HostApp::App)>& found) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> folders = DesktopEntries::applicationFolders();
  std::set<int> seen;
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    int pid = 0;
    const auto [rest, problem] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // Only names that are numbers to the end are processes: "1234" passes, "self" doesn't.
    if (problem != std::errc() || rest != name.data() + name.size() || pid == getpid()) continue;
    if (!isThisUsers(pid)) continue;
    if (std::optional<HostApp::App> app = HostApp::of(pid, folders)) {
      seen.insert(pid);
      found(pid, std::move(*app));
    }
  }
  for (const WindowApps::Window& window : x11ClientWindows()) {
    // `seen` holds only processes already matched to an app, so one that /proc couldn't match gets
    // a second try through its window, and a process with several windows is reported once.
    if (window.pid <= 0 || window.pid == getpid() || seen.contains(window.pid) || !isThisUsers(window.pid)) continue;
    if (std::optional<HostApp::App> app = WindowApps::appOf(window, folders)) {
      seen.insert(window.pid);
      found(window.pid, std::move(*app));
    }
  }
}

}  // namespace

std::vector<int> ProcRunningApps::processesOf(std::string_view desktopID) {
  std::vector<int> pids;
  eachAppProcess([&](int pid, const HostApp::App& app) {
    if (app.desktopID == desktopID) pids.push_back(pid);
  });
  std::sort(pids.begin(), pids.end());
  return pids;
}

std::vector<RunningApp> ProcRunningApps::list() {
  std::vector<RunningApp> apps;
  eachAppProcess([&](int pid, HostApp::App app) {
    auto known = std::find_if(apps.begin(), apps.end(),
                              [&](const RunningApp& running) { return running.desktopID == app.desktopID; });
    if (known == apps.end()) {
      apps.push_back({std::move(app.desktopID), std::move(app.name), {pid}});
    } else {
      known->processes.push_back(pid);
    }
  });
  for (RunningApp& app : apps) std::sort(app.processes.begin(), app.processes.end());
  // Each app was added with one process, so front() exists, and after the sort above it is the
  // lowest: {300, 900} comes before {410}.
  std::sort(apps.begin(), apps.end(),
            [](const RunningApp& a, const RunningApp& b) { return a.processes.front() < b.processes.front(); });
  return apps;
}

}  // namespace brindlet
