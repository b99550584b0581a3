// Finding the app a coding agent runs in: the desktop ids that cgroups, desktop files and
// windows name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "apps/desktop_entries.h"
#include "apps/host_app.h"
#include "apps/window_apps.h"
#include "base/atomic_file.h"
#include "support/temp_dir.h"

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

// A shell launched from an app's desktop file, and under it a program whose name holds the
// brackets and spaces that /proc/<pid>/stat puts around it, launched without that hint: the walk
// reads past the odd name to the shell and finds the app there.
TEST(HostApp, TheNearestAppIsFoundThroughTheParentsOfAProcessWithAnOddName) {
  const testing::TempDir home;
  std::filesystem::create_directories(home / "applications");
  const std::filesystem::path entry = home / "applications/org.example.Editor.desktop";
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Example Editor\nExec=editor\n";
  const std::filesystem::path oddProgram = home / "a) b (c";
  std::filesystem::copy_file("/bin/sleep", oddProgram);
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);

  const pid_t shell = ::fork();
  ASSERT_GE(shell, 0);
  if (shell == 0) {
    ::setenv("GIO_LAUNCHED_DESKTOP_FILE", entry.c_str(), 1);
    ::execl("/bin/sh", "sh", "-c", "env -u GIO_LAUNCHED_DESKTOP_FILE \"$0\" 30; true", oddProgram.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The odd program, once the shell has started it.
  pid_t odd = 0;
  for (int tries = 0; tries < 500 && odd == 0; ++tries) {
    const std::string path = "/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children";
    const std::string children = AtomicFile::read(path).value_or("");
    const pid_t child = children.empty() ? 0 : static_cast<pid_t>(std::stoi(children));
    if (child != 0 && AtomicFile::read("/proc/" + std::to_string(child) + "/comm").value_or("") == "a) b (c\n") {
      odd = child;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  const HostApp::App app = odd != 0 ? HostApp::nearest(odd) : HostApp::App{};
  if (odd != 0) ::kill(odd, SIGKILL);
  ::kill(shell, SIGKILL);
  ::waitpid(shell, nullptr, 0);
  ASSERT_NE(odd, 0) << "the shell never started the program";
  EXPECT_EQ(app.name, "Example Editor");
  EXPECT_EQ(app.desktopID, "org.example.Editor");
}

// A terminal started from a desktop's menu: no desktop file in its processes' environment and no
// app unit, only a window that names its process. The walk passes a process that shows no window
// (the agent) and finds the terminal through the window of the next (here the test itself).
TEST(HostApp, AProcessKnownOnlyByItsWindowIsTheNearestApp) {
  const testing::TempDir home;
  std::filesystem::create_directories(home / "applications");
  std::ofstream(home / "applications/org.example.Terminal.desktop")
      << "[Desktop Entry]\nType=Application\nName=Example Terminal\nExec=example-terminal\n"
         "StartupWMClass=ExampleTerm\n";
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  ::unsetenv("GIO_LAUNCHED_DESKTOP_FILE");
  ::unsetenv("BAMF_DESKTOP_FILE_HINT");
  const std::vector<std::filesystem::path> folders = {home / "applications"};
  if (HostApp::of(::getpid(), DesktopEntries::applicationFolders())) {
    GTEST_SKIP() << "the tests run inside an app's unit, which names the app first";
  }

  const pid_t agent = ::fork();
  ASSERT_GE(agent, 0);
  if (agent == 0) {
    ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::vector<WindowApps::Window> windows = {{agent + 100000, "other", "Other"},
                                                   {::getpid(), "exampleterm", "ExampleTerm"}};
  std::vector<pid_t> asked;
  const HostApp::App app = HostApp::nearest(agent, [&](pid_t pid) {
    asked.push_back(pid);
    return WindowApps::appOfProcess(pid, windows, folders);
  });
  ::kill(agent, SIGKILL);
  ::waitpid(agent, nullptr, 0);
  EXPECT_EQ(app, (HostApp::App{"Example Terminal", "org.example.Terminal"}));
  EXPECT_EQ(asked, (std::vector<pid_t>{agent, ::getpid()}));
}

}  // namespace
}  // namespace brindlet
