// The desktop's settings: the current desktop's program first, then whichever is installed, at
// the permission's page where the desktop has one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "linux/installed_desktop_settings.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using Page = DesktopSettings::Page;

// Each case installs some programs, names the current desktop and expects one launch or none. With
// both GNOME's and KDE's programs there, "KDE" picks systemsettings; with systemsettings alone,
// "GNOME" falls back to it. A page the program has no argument for opens it without one, as
// GNOME's does for Page::start.
TEST(InstalledDesktopSettings, OpensTheCurrentDesktopsOwnAtThePermissionsPage) {
  struct Case {
    std::vector<std::string> installed;
    // May be a list parted by colons, such as "ubuntu:GNOME".
    std::string currentDesktop;
    Page page;
    std::vector<std::string> launched;  // the program's name and its arguments; empty: none
  };
  const std::vector<Case> cases{
      {{"gnome-control-center"}, "GNOME", Page::accessibility, {"gnome-control-center", "universal-access"}},
      {{"gnome-control-center"}, "", Page::notifications, {"gnome-control-center", "notifications"}},
      {{"gnome-control-center"}, "ubuntu:GNOME", Page::start, {"gnome-control-center"}},
      {{"gnome-control-center", "systemsettings"}, "KDE", Page::accessibility, {"systemsettings", "kcm_access"}},
      {{"systemsettings"}, "GNOME", Page::location, {"systemsettings"}},
      {{"gnome-control-center", "xfce4-settings-manager"}, "XFCE", Page::notifications, {"xfce4-settings-manager"}},
      {{"xfce4-settings-manager"}, "", Page::location, {"xfce4-settings-manager"}},
      {{}, "GNOME", Page::accessibility, {}},
  };
  for (const Case& c : cases) {
    testing::TempDir folder;
    // An empty file of the right name is enough to count as installed, because the launcher below
    // only records. The temporary folder is the only one searched, so the machine's own programs
    // play no part.
    for (const std::string& program : c.installed) std::ofstream(folder.path() / program) << "";
    std::vector<std::string> launched;
    InstalledDesktopSettings settings(
        [&](std::string program, std::vector<std::string> arguments) {
          // Only the file name is kept, as the folder differs in each run.
          launched.push_back(std::filesystem::path(program).filename().string());
          launched.insert(launched.end(), arguments.begin(), arguments.end());
        },
        {folder.path()}, c.currentDesktop);
    EXPECT_EQ(settings.open(c.page), !c.launched.empty()) << c.currentDesktop;
    EXPECT_EQ(launched, c.launched) << c.currentDesktop;
  }
}

// The launcher's exception must not get out of open, which answers false instead.
TEST(InstalledDesktopSettings, AProgramThatCantBeStartedOpensNothing) {
  testing::TempDir folder;
  std::ofstream(folder.path() / "gnome-control-center") << "";
  InstalledDesktopSettings settings([](std::string, std::vector<std::string>) { throw std::runtime_error("no"); },
                                    {folder.path()}, "GNOME");
  EXPECT_FALSE(settings.open(Page::accessibility));
}

}  // namespace
}  // namespace brindlet
