#include "linux/proc_running_apps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "apps/desktop_entries.h"
#include "apps/host_app.h"

namespace brindlet {

std::vector<int> ProcRunningApps::processesOf(std::string_view desktopID) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> folders = DesktopEntries::applicationFolders();
  const uid_t user = getuid();
  std::vector<int> pids;
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    int pid = 0;
    const auto [rest, problem] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (problem != std::errc() || rest != name.data() + name.size() || pid == getpid()) continue;
    struct stat info {};
    if (stat(it->path().c_str(), &info) != 0 || info.st_uid != user) continue;
    const std::optional<HostApp::App> app = HostApp::of(pid, folders);
    if (app && app->desktopID == desktopID) pids.push_back(pid);
  }
  std::sort(pids.begin(), pids.end());
  return pids;
}

}  // namespace brindlet
