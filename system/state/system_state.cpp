/*
 * Answers questions about apps by asking X11, the process list and the desktop entries afresh on
 * each call. frontmostApp() maps the active window to an app, and isRunning() looks for processes
 * of a desktop id. appURL() sends text with a slash to existingPath(), and other text to
 * entryWithID() and then entryNamed() over the same folders.
 */
#include "state/system_state.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "apps/desktop_entries.h"
#include "apps/host_app.h"
#include "desktop/x11_session.h"
#include "linux/proc_running_apps.h"
#include "linux/window_app.h"
#include "text/text.h"

namespace brindlet::SystemState {

namespace fs = std::filesystem;

FrontApp frontmostApp() {
  const std::unique_ptr<X11Session> x11 = openX11Session();
  if (!x11) return {};
  const std::optional<X11Window> window = x11->activeWindow();
  if (!window) return {};
  HostApp::App app = appOfWindow(ActiveWindow{window->pid, window->title, window->appClass, window->instance});
  return {std::move(app.name), std::move(app.desktopID)};
}

bool isRunning(std::string_view bundleID) {
  // The empty id is refused before any process is looked at.
  return !bundleID.empty() && !ProcRunningApps().processesOf(bundleID).empty();
}

namespace {

std::optional<fs::path> existingPath(std::string_view text) {
  fs::path path{std::string(text)};
  if (text.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    // Without a home folder "~/" can't be resolved, and the text isn't tried as a relative path
    // instead.
    if (home == nullptr || *home == '\0') return std::nullopt;
    // The "~/" is cut off whole: "~/bin/tool" leaves "bin/tool", since a right side starting with
    // "/" would replace the home folder.
    path = fs::path(home) / std::string(text.substr(2));
  }
  std::error_code error;
  // The link itself is looked at, not its target, so a dangling symbolic link still counts as
  // existing.
  if (!fs::exists(fs::symlink_status(path, error))) return std::nullopt;
  return path;
}

std::optional<fs::path> entryWithID(const std::string& id, const std::vector<fs::path>& folders) {
  if (!DesktopEntries::isValidID(id)) return std::nullopt;
  for (const fs::path& folder : folders) {
    const fs::path file = folder / (id + ".desktop");
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;
    const std::optional<DesktopEntries::App> entry = DesktopEntries::read(file);
    // The first folder holding the id decides: a hidden or unreadable entry there masks one with
    // the same id in later folders.
    if (!entry || entry->hidden) return std::nullopt;
    return file;
  }
  return std::nullopt;
}

std::optional<fs::path> entryNamed(std::string_view name, const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    for (const DesktopEntries::App& app : DesktopEntries::appsIn(folder)) {
      if (!app.hidden && app.name == name) return folder / (app.id + ".desktop");
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> appURL(std::string_view text) {
  const std::string_view wanted = text::trimmedWhitespaceAndNewlines(text);
  if (wanted.empty()) return std::nullopt;
  if (wanted.find('/') != std::string_view::npos) return existingPath(wanted);
  const std::vector<fs::path> folders = DesktopEntries::applicationFolders();
  if (std::optional<fs::path> file = entryWithID(std::string(wanted), folders)) return file;
  return entryNamed(wanted, folders);
}

}  // namespace brindlet::SystemState
