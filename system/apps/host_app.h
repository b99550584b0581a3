#pragma once
// The app a coding agent runs in, found from the agent-hook command by walking up its
// ancestors: the nearest one that a desktop entry names, either through the desktop file that
// launched it (GIO_LAUNCHED_DESKTOP_FILE, BAMF_DESKTOP_FILE_HINT in its environment), through
// the systemd app unit that holds it (app-[<launcher>-]<desktop id>… in its cgroup) or through
// a window it shows (a terminal started from a desktop's menu carries neither hint).
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::HostApp {

struct App {
  std::string name;       // the entry's name in the messages locale
  std::string desktopID;  // the entry's id, without ".desktop"
  friend bool operator==(const App&, const App&) = default;
};

// The app of a window that a process shows; nothing when it shows none or no entry matches.
using WindowOwner = std::function<std::optional<App>(pid_t)>;

// Looks at most at 32 processes, `start` first, and never past the first process; both texts are
// empty when none is an app. `shownBy` is asked about a process only when its own hints name no
// app.
App nearest(pid_t start, const WindowOwner& shownBy = {});

// The app of one process: the desktop file that launched it, else the app unit that holds it;
// nothing when neither names an installed app.
std::optional<App> of(pid_t pid, const std::vector<std::filesystem::path>& applicationFolders);
// The installed app with that desktop id: the first folder holding its entry decides; nothing
// when that entry is hidden or there is none.
std::optional<App> byID(const std::string& id,
                        const std::vector<std::filesystem::path>& applicationFolders);
// The desktop id in one unit name: app-[<launcher>-]<id>[@<random>].service,
// app-[<launcher>-]<id>-<random>.scope or app-[<launcher>-]<id>.slice; nothing for other units.
std::optional<std::string> desktopIDInUnit(std::string_view unit);

// The desktop id that a systemd app unit in the text of /proc/<pid>/cgroup names, the innermost
// first; nothing when no unit there is an app's.
std::optional<std::string> desktopIDInCgroups(std::string_view cgroups);
// The id of a desktop file: its path below one of the applications folders with "/" made "-",
// or else its file name, without ".desktop".
std::string desktopIDOf(const std::filesystem::path& file,
                        const std::vector<std::filesystem::path>& applicationFolders);

}  // namespace brindlet::HostApp
