/*
 * Finds the desktop app that a process belongs to. nearest climbs from the given process through
 * its parents and puts each one to `of`, which looks at the process's environment and then at its
 * cgroups, and after that to the caller's shownBy. The first answer wins, so a closer process goes
 * before a farther one. What is read from /proc may vanish at any moment as processes end, and a
 * file that can't be read counts as no answer.
 */
#include "apps/host_app.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "apps/desktop_entries.h"
#include "base/atomic_file.h"

namespace brindlet::HostApp {
namespace fs = std::filesystem;
namespace {

constexpr int maxProcesses = 32;
constexpr std::string_view desktopSuffix = ".desktop";

std::optional<std::string> readProcFile(pid_t pid, const char* name) {
  return AtomicFile::read("/proc/" + std::to_string(pid) + "/" + name);
}

// The parent of a process, from the fields after the name in /proc/<pid>/stat (the name is in
// brackets and may itself hold spaces and brackets).
std::optional<pid_t> parentOf(pid_t pid) {
  const std::optional<std::string> stat = readProcFile(pid, "stat");
  if (!stat) return std::nullopt;
  const std::size_t nameEnd = stat->rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  // ") S 1234 ...": the state, then the parent's id.
  const std::string_view fields = std::string_view(*stat).substr(nameEnd + 1);
  // The shortest usable text is " S 1": four characters, with the number starting at index 3.
  // from_chars then stops at the space after it.
  if (fields.size() < 4 || fields[0] != ' ' || fields[2] != ' ') return std::nullopt;
  pid_t parent = 0;
  const auto [end, error] = std::from_chars(fields.data() + 3, fields.data() + fields.size(), parent);
  if (error != std::errc{} || end == fields.data() + 3) return std::nullopt;
  return parent;
}

// The value of a variable in the text of /proc/<pid>/environ.
std::string environmentValue(std::string_view environment, std::string_view name) {
  std::size_t start = 0;
  while (start < environment.size()) {
    std::size_t end = environment.find('\0', start);
    if (end == std::string_view::npos) end = environment.size();
    const std::string_view entry = environment.substr(start, end - start);
    // The length check keeps the index in range, and the "=" must follow directly, so
    // "GIO_LAUNCHED_DESKTOP_FILE_PID=7" isn't taken for "GIO_LAUNCHED_DESKTOP_FILE".
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return std::string(entry.substr(name.size() + 1));
    }
    start = end + 1;
  }
  return {};
}

std::optional<App> appOfFile(const fs::path& file, const std::vector<fs::path>& folders) {
  if (!file.is_absolute() || !file.string().ends_with(desktopSuffix)) return std::nullopt;
  // Never a pipe or a device, which could hold the hook up.
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const std::optional<DesktopEntries::App> entry = DesktopEntries::read(file);
  if (!entry || entry->hidden) return std::nullopt;
  return App{entry->localizedName, desktopIDOf(file, folders)};
}

}  // namespace

std::optional<App> byID(const std::string& id, const std::vector<fs::path>& folders) {
  const std::optional<DesktopEntries::App> entry = DesktopEntries::entry(id, folders);
  if (!entry) return std::nullopt;
  return App{entry->localizedName, id};
}

std::optional<App> of(pid_t pid, const std::vector<fs::path>& folders) {
  if (const std::optional<std::string> environment = readProcFile(pid, "environ")) {
    // Child processes inherit these variables, so a process deep below the launched app can still
    // name it. A value that leads to no usable entry lets the next variable try.
    for (std::string_view name : {"GIO_LAUNCHED_DESKTOP_FILE", "BAMF_DESKTOP_FILE_HINT"}) {
      const std::string file = environmentValue(*environment, name);
      if (file.empty()) continue;
      if (std::optional<App> app = appOfFile(file, folders)) return app;
    }
  }
  if (const std::optional<std::string> cgroups = readProcFile(pid, "cgroup")) {
    // An id without an installed entry ends this process's turn with nothing; nearest then goes on
    // to shownBy and the parent.
    if (const std::optional<std::string> id = desktopIDInCgroups(*cgroups)) return byID(*id, folders);
  }
  return std::nullopt;
}

namespace {

// "\x2d" and the like, as systemd writes characters a unit name may not hold.
std::string unescapedUnitName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Needs two more characters after the "x". "my\x2dviewer" becomes "my-viewer"; i moves on by 3
    // here and by 1 in the loop, past all four characters. Anything that isn't such a code is
    // copied as it stands.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
      const std::string hex(name.substr(i + 2, 2));
      char* end = nullptr;
      const long code = std::strtol(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 2) {
        out += static_cast<char>(code);
        i += 3;
        continue;
      }
    }
    out += name[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> desktopIDInUnit(std::string_view unit) {
  // Other units, such as "session-2.scope", belong to no single app.
  if (!unit.starts_with("app-")) return std::nullopt;
  unit.remove_prefix(4);
  if (unit.ends_with(".service")) {
    unit.remove_suffix(8);
    unit = unit.substr(0, unit.find('@'));
  } else if (unit.ends_with(".scope")) {
    unit.remove_suffix(6);
    // A scope must end in a part of its own after a hyphen: "app-gnome-viewer-1234.scope" is
    // "gnome-viewer" after this cut and "viewer" after the launcher's below.
    const std::size_t random = unit.rfind('-');
    if (random == std::string_view::npos) return std::nullopt;
    unit = unit.substr(0, random);
  } else if (unit.ends_with(".slice")) {
    unit.remove_suffix(6);
  } else {
    return std::nullopt;
  }
  // Hyphens inside the id are written as "\x2d", so the last plain one ends the launcher's name.
  // The escapes may be undone only after this cut.
  const std::size_t launcher = unit.rfind('-');
  if (launcher != std::string_view::npos) unit.remove_prefix(launcher + 1);
  if (unit.empty()) return std::nullopt;
  return unescapedUnitName(unit);
}

std::optional<std::string> desktopIDInCgroups(std::string_view cgroups) {
  std::istringstream lines{std::string(cgroups)};
  std::string line;
  while (std::getline(lines, line)) {
    // hierarchy-ID:controllers:path
    const std::size_t first = line.find(':');
    // Without a first colon, npos + 1 would wrap round to 0 and search the line from its start.
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const fs::path path(line.substr(second + 1));
    std::vector<std::string> units;
    for (const fs::path& part : path) units.push_back(part.string());
    // Goes from the innermost part outwards: "/app.slice/app-gnome-viewer-7.scope/child" passes
    // over "child" and gives "viewer".
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
      if (std::optional<std::string> id = desktopIDInUnit(*unit)) return id;
    }
  }
  return std::nullopt;
}

std::string desktopIDOf(const fs::path& file, const std::vector<fs::path>& applicationFolders) {
  const fs::path normal = file.lexically_normal();
  std::string id = normal.filename().string();
  for (const fs::path& folder : applicationFolders) {
    // Empty when no relative path can be formed, and starting with ".." when the file lies outside
    // the folder. Within "/usr/share/applications", "kde/viewer.desktop" becomes "kde-viewer"; a
    // file in none of the folders keeps its bare name.
    const fs::path relative = normal.lexically_relative(folder.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") continue;
    id = relative.string();
    std::replace(id.begin(), id.end(), '/', '-');
    break;
  }
  if (id.ends_with(desktopSuffix)) id.erase(id.size() - desktopSuffix.size());
  return id;
}

App nearest(pid_t start, const WindowOwner& shownBy) {
  const std::vector<fs::path> folders = DesktopEntries::applicationFolders();
  pid_t pid = start;
  // Stops before process 1, which starts the rest and is no app, and after 32 processes at the
  // latest.
  for (int examined = 0; examined < maxProcesses && pid > 1; ++examined) {
    if (std::optional<App> app = of(pid, folders)) return *app;
    if (shownBy) {
      if (std::optional<App> app = shownBy(pid)) return *app;
    }
    const std::optional<pid_t> parent = parentOf(pid);
    if (!parent) break;
    pid = *parent;
  }
  // An App with empty fields means that no process on the way up belonged to an app.
  return {};
}

}  // namespace brindlet::HostApp
