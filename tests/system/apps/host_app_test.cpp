// Finding the app a coding agent runs in: the desktop ids that cgroups and desktop files name.
#include <gtest/gtest.h>

#include "apps/host_app.h"

namespace brindlet {
namespace {

TEST(HostApp, AppUnitsInACgroupNameTheirDesktopId) {
  struct Case {
    std::string cgroups;
    std::optional<std::string> id;
  };
  const std::vector<Case> cases = {
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "app-gnome-org.gnome.Terminal.slice/vte-spawn-94c6a2f1.scope\n",
       "org.gnome.Terminal"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.kde.konsole-4711.scope\n",
       "org.kde.konsole"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-kitty@3f2a.service\n", "kitty"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "app-gnome-xfce4\\x2dterminal-881.scope\n",
       "xfce4-terminal"},
      {"12:pids:/\n1:name=systemd:/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "app-flatpak-com.visualstudio.code-2211.scope\n0::/\n",
       "com.visualstudio.code"},
      {"0::/user.slice/user-1000.slice/session-3.scope\n", std::nullopt},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/dbus.service\n", std::nullopt},
      {"0::/\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(HostApp::desktopIDInCgroups(c.cgroups), c.id) << c.cgroups;
}

TEST(HostApp, ADesktopFilesIdComesFromItsPlaceBelowAnApplicationsFolder) {
  const std::vector<std::filesystem::path> folders = {"/home/pat/.local/share/applications",
                                                      "/usr/share/applications"};
  EXPECT_EQ(HostApp::desktopIDOf("/usr/share/applications/org.gnome.Terminal.desktop", folders),
            "org.gnome.Terminal");
  EXPECT_EQ(HostApp::desktopIDOf("/usr/share/applications/kde4/konsole.desktop", folders),
            "kde4-konsole");
  EXPECT_EQ(HostApp::desktopIDOf("/opt/editor/share/org.example.Editor.desktop", folders),
            "org.example.Editor");
}

}  // namespace
}  // namespace brindlet
