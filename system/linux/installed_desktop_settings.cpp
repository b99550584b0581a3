/*
 * Opens the desktop's settings program, at the page for a permission where the desktop has one. A
 * fixed table pairs each desktop with its program and page arguments; open() puts the rows that
 * match the session's desktop first, looks for each program in the given folders and launches the
 * first it finds. Nothing found is kept between calls, so a program installed later is picked up
 * by the next call.
 */
#include "linux/installed_desktop_settings.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "apps/current_desktop.h"

namespace brindlet {

namespace {

using Page = DesktopSettings::Page;

// One desktop's settings program and its pages' arguments (null: it opens at its start).
struct SettingsProgram {
  const char* desktop;  // as XDG_CURRENT_DESKTOP names it
  const char* program;
  const char* accessibility;
  const char* location;
  const char* notifications;
};

constexpr std::array<SettingsProgram, 3> programs{{
    {"GNOME", "gnome-control-center", "universal-access", "location", "notifications"},
    {"KDE", "systemsettings", "kcm_access", nullptr, "kcm_notifications"},
    {"XFCE", "xfce4-settings-manager", nullptr, nullptr, nullptr},
}};

// Null covers both the start page and a page this desktop has no argument for; open() then
// launches the program without arguments.
const char* pageArgument(const SettingsProgram& settings, Page page) {
  switch (page) {
    case Page::accessibility: return settings.accessibility;
    case Page::location: return settings.location;
    case Page::notifications: return settings.notifications;
    case Page::start: return nullptr;
  }
  return nullptr;
}

}  // namespace

InstalledDesktopSettings::InstalledDesktopSettings(Launch launch, std::vector<std::filesystem::path> folders,
                                                   std::string currentDesktop)
    : launch_(std::move(launch)), folders_(std::move(folders)), currentDesktop_(std::move(currentDesktop)) {}

InstalledDesktopSettings InstalledDesktopSettings::forThisSession(Launch launch) {
  return InstalledDesktopSettings(std::move(launch), {"/usr/bin"}, CurrentDesktop::ofThisSession());
}

bool InstalledDesktopSettings::open(Page page) {
  // Holds pointers into the table, so the second loop can tell by address which rows are already
  // in. When only KDE's row matches, the order is KDE, GNOME, XFCE; when none matches, it is the
  // table's own.
  std::vector<const SettingsProgram*> order;
  for (const SettingsProgram& settings : programs) {
    if (CurrentDesktop::names(currentDesktop_, settings.desktop)) order.push_back(&settings);
  }
  for (const SettingsProgram& settings : programs) {
    if (std::find(order.begin(), order.end(), &settings) == order.end()) order.push_back(&settings);
  }
  for (const SettingsProgram* settings : order) {
    for (const std::filesystem::path& folder : folders_) {
      const std::filesystem::path program = folder / settings->program;
      std::error_code missing;
      // With the error code, a folder that can't be looked into doesn't throw: it counts as not
      // having the program.
      if (!std::filesystem::exists(program, missing)) continue;
      std::vector<std::string> arguments;
      if (const char* argument = pageArgument(*settings, page)) arguments.emplace_back(argument);
      try {
        launch_(program.string(), std::move(arguments));
      } catch (const std::exception&) {
        return false;  // installed, but it couldn't be started
      }
      return true;
    }
  }
  return false;
}

}  // namespace brindlet
