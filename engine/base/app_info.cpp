/*
 * Works out where the program's folders and files lie, from the environment first, then the home
 * folder, then the account database. The named paths build on baseDirectory. Nothing is cached or
 * created: each call reads the environment again, so a change to it moves the paths returned
 * afterwards.
 */
#include "base/app_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace brindlet::AppInfo {
namespace fs = std::filesystem;
namespace {

// An environment variable that holds an absolute path; relative ones are ignored, as the XDG
// base-directory rules say.
std::optional<fs::path> absoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  // Testing the first character also turns away a variable that is set but empty.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

// $variable when it is an absolute path, else the fallback under the home folder.
fs::path baseDirectory(const char* variable, const char* underHome) {
  if (auto path = absoluteFromEnvironment(variable)) return *path;
  return homeDirectory() / underHome;
}

}  // namespace

fs::path homeDirectory() {
  if (auto path = absoluteFromEnvironment("HOME")) return *path;
  return accountHome();
}

fs::path accountHome() {
  // sysconf gives -1 when the system names no size, hence the fallback.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  // A return of 0 with found still null means the user has no entry, so both are tested. The
  // entry's strings lie in buffer; the path returned is a copy.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return fs::path(found->pw_dir);
  }
  return fs::path("/");
}

// The user's own folder comes first, then the shared ones in their listed order. "/a::rel:/b" adds
// /a and /b; the empty and the relative entry are dropped.
std::vector<fs::path> dataDirectories() {
  std::vector<fs::path> folders{baseDirectory("XDG_DATA_HOME", ".local/share")};
  const char* shared = std::getenv("XDG_DATA_DIRS");
  // Unset and empty both mean the default pair.
  std::string_view rest = shared != nullptr && shared[0] != '\0' ? shared : "/usr/local/share:/usr/share";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    // For the last entry colon is npos, and substr then takes all that remains.
    const std::string_view entry = rest.substr(0, colon);
    if (entry.starts_with('/')) folders.emplace_back(entry);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return folders;
}

fs::path supportDirectory() { return baseDirectory("XDG_DATA_HOME", ".local/share") / name; }
fs::path macrosDirectory() { return supportDirectory() / "Macros"; }
fs::path proposalsDirectory() { return supportDirectory() / "Proposals"; }
fs::path pluginsDirectory() { return supportDirectory() / "Plugins"; }
fs::path activityFile() { return supportDirectory() / "activity.json"; }
fs::path globalsFile() { return supportDirectory() / "globals.json"; }
fs::path timersFile() { return supportDirectory() / "timers.json"; }
fs::path lastEventsFile() { return supportDirectory() / "last-events.json"; }
// Lies under the configuration folder, so XDG_DATA_HOME doesn't move it as it does the files
// above.
fs::path userDefaultsFile() {
  return baseDirectory("XDG_CONFIG_HOME", ".config") / name / "defaults.json";
}

}  // namespace brindlet::AppInfo
