#include "apps/window_apps.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "apps/desktop_entries.h"
#include "base/atomic_file.h"
#include "text/text.h"

namespace brindlet::WindowApps {

namespace fs = std::filesystem;

namespace {

fs::path canonicalOrEmpty(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::canonical(path, error);
  return error ? fs::path() : resolved;
}

// A program as an Exec line names it, with its links resolved.
fs::path resolvedProgram(const std::string& program) { return canonicalOrEmpty(DesktopEntries::programPath(program)); }

// The program the process runs: the script an interpreter was given (its first argument, when
// that is a file), else its executable.
fs::path programOf(int pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  const std::string cmdline = AtomicFile::read(proc + "/cmdline").value_or("");
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < cmdline.size() && arguments.size() < 2;) {
    const std::size_t end = std::min(cmdline.find('\0', start), cmdline.size());
    arguments.push_back(cmdline.substr(start, end - start));
    start = end + 1;
  }
  const fs::path executable = canonicalOrEmpty(proc + "/exe");
  if (arguments.size() == 2 && !arguments[1].empty() && arguments[1].front() != '-') {
    std::error_code error;
    const fs::path script = canonicalOrEmpty(arguments[1]);
    if (!script.empty() && script != executable && fs::is_regular_file(script, error)) return script;
  }
  return executable;
}

bool sameText(std::string_view a, std::string_view b) { return !a.empty() && text::caseInsensitiveEqual(a, b); }

bool namesWindow(std::string_view name, const Window& window) {
  return sameText(name, window.appClass) || sameText(name, window.instance);
}

// The id is the class or instance name, or ends in "." and one of them (org.example.Editor).
bool idNamesWindow(std::string_view id, const Window& window) {
  if (namesWindow(id, window)) return true;
  const std::size_t dot = id.rfind('.');
  return dot != std::string_view::npos && namesWindow(id.substr(dot + 1), window);
}

HostApp::App appOfEntry(const DesktopEntries::App& entry) { return HostApp::App{entry.localizedName, entry.id}; }

}  // namespace

std::optional<HostApp::App> appOf(const Window& window, const std::vector<fs::path>& applicationFolders) {
  if (window.pid > 0) {
    if (std::optional<HostApp::App> app = HostApp::of(window.pid, applicationFolders)) return app;
  }
  const std::vector<DesktopEntries::App> entries = DesktopEntries::installed(applicationFolders);
  for (const DesktopEntries::App& entry : entries) {
    if (namesWindow(entry.startupWMClass, window)) return appOfEntry(entry);
  }
  // An entry named after the window beats one that merely runs the same program (a terminal's
  // settings dialog runs the terminal).
  for (const DesktopEntries::App& entry : entries) {
    if (idNamesWindow(entry.id, window)) return appOfEntry(entry);
  }
  if (window.pid > 0) {
    const fs::path program = programOf(window.pid);
    if (!program.empty()) {
      for (const DesktopEntries::App& entry : entries) {
        if (resolvedProgram(entry.execProgram) == program) return appOfEntry(entry);
      }
    }
  }
  return std::nullopt;
}

std::optional<HostApp::App> appOfProcess(int pid, const std::vector<Window>& windows,
                                         const std::vector<fs::path>& applicationFolders) {
  const auto shown = std::find_if(windows.begin(), windows.end(), [pid](const Window& window) { return window.pid == pid; });
  if (pid <= 0 || shown == windows.end()) return std::nullopt;
  return appOf(*shown, applicationFolders);
}

}  // namespace brindlet::WindowApps
