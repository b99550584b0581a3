// Apps coming to the front, as the active window moves between windows of the display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../fakes/fake_ports.h"
#include "engine/run/io_driver.h"
#include "linux/joined_app_activity.h"
#include "linux/x11_app_activity.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

// Installed apps from a folder of the test's own, for the life of the object.
class InstalledApps {
 public:
  InstalledApps() {
    std::filesystem::create_directories(folder / "applications");
    std::ofstream(folder / "applications/debian-xterm.desktop")
        << "[Desktop Entry]\nName=XTerm\nExec=xterm\nStartupWMClass=XTerm\n";
    setenv("XDG_DATA_DIRS", folder.path().c_str(), 1);
  }
  ~InstalledApps() { unsetenv("XDG_DATA_DIRS"); }

 private:
  testing::TempDir folder;
};

TEST(X11AppActivity, AMoveToAnotherAppDeactivatesTheOldOneFirstAndTheFirstWindowIsTheBaseline) {
  setenv("XDG_DATA_DIRS", "/nonexistent", 1);  // no app installed
  testing::IoDriver driver;
  auto display = std::make_shared<testing::FakeDisplayServer>();
  // No process: the app is known by the class its windows give it.
  display->window = ActiveWindow{0, "Terminal", "XTerm"};
  std::vector<AppEvent> events;
  X11AppActivity activity(display);
  activity.watch(driver.io.get_executor(), [&](AppEvent event) { events.push_back(event); });
  driver.drain();
  EXPECT_TRUE(events.empty());

  const auto moveTo = [&](std::optional<ActiveWindow> window) {
    display->window = std::move(window);
    display->handlers(DisplayChange::activeWindow);
    driver.drain();
  };
  moveTo(ActiveWindow{0, "Another terminal", "XTerm"});  // the same app
  display->handlers(DisplayChange::monitors);            // not a move
  driver.drain();
  moveTo(std::nullopt);                        // no window in front: nothing to tell
  moveTo(ActiveWindow{0, "No class", ""});     // a window that names no app
  moveTo(ActiveWindow{0, "Desktop", "Xfdesktop", "xfdesktop", true});  // the desktop's own, no app
  moveTo(ActiveWindow{0, "Editor", "Gedit"});
  moveTo(ActiveWindow{0, "Terminal", "XTerm"});
  EXPECT_EQ(events, (std::vector<AppEvent>{{"deactivated", "XTerm", ""},
                                           {"activated", "Gedit", ""},
                                           {"deactivated", "Gedit", ""},
                                           {"activated", "XTerm", ""}}));
  unsetenv("XDG_DATA_DIRS");
}

TEST(X11AppActivity, TheFirstWindowOfAnAppIsItsLaunchAndItsLastWindowGoingItsQuit) {
  const InstalledApps installed;
  testing::IoDriver driver;
  auto display = std::make_shared<testing::FakeDisplayServer>();
  display->clients = {ActiveWindow{0, "", "Running", "running"}};
  std::vector<AppEvent> events;
  X11AppActivity activity(display);
  activity.watch(driver.io.get_executor(), [&](AppEvent event) { events.push_back(event); });
  driver.drain();
  EXPECT_TRUE(events.empty());  // what ran before is the baseline

  const auto list = [&](std::vector<ActiveWindow> windows) {
    display->clients = std::move(windows);
    display->handlers(DisplayChange::clientList);
    driver.drain();
  };
  const ActiveWindow xterm{0, "", "XTerm", "xterm"};
  list({{0, "", "Running", "running"}, xterm});
  list({{0, "", "Running", "running"}, xterm, xterm, {0, "", "", ""}, {0, "", "Xfdesktop", "xfdesktop", true}});  // a second window, one nameless, the desktop's
  list({xterm});
  list({});
  EXPECT_EQ(events, (std::vector<AppEvent>{{"launched", "XTerm", "debian-xterm"},
                                           {"quit", "Running", ""},
                                           {"quit", "XTerm", "debian-xterm"}}));
}

// Reports what the test hands it.
struct FakeAppActivity : AppActivity {
  void watch(asio::any_io_executor, std::function<void(AppEvent)> h) override { handler = std::move(h); }
  std::function<void(AppEvent)> handler;
};

TEST(JoinedAppActivity, AStartOrEndSeenByTwoSourcesIsReportedOnce) {
  testing::IoDriver driver;
  auto units = std::make_shared<FakeAppActivity>();
  auto windows = std::make_shared<FakeAppActivity>();
  JoinedAppActivity joined({units, windows});
  std::vector<AppEvent> events;
  joined.watch(driver.io.get_executor(), [&](AppEvent event) { events.push_back(event); });
  units->handler({"launched", "XTerm", "debian-xterm"});
  windows->handler({"launched", "XTerm", "debian-xterm"});
  windows->handler({"activated", "XTerm", "debian-xterm"});
  windows->handler({"activated", "XTerm", "debian-xterm"});
  windows->handler({"quit", "XTerm", "debian-xterm"});
  units->handler({"quit", "XTerm", "debian-xterm"});
  units->handler({"quit", "Other", "other"});  // running since before: its end still counts
  units->handler({"launched", "XTerm", "debian-xterm"});
  EXPECT_EQ(events, (std::vector<AppEvent>{{"launched", "XTerm", "debian-xterm"},
                                           {"activated", "XTerm", "debian-xterm"},
                                           {"activated", "XTerm", "debian-xterm"},
                                           {"quit", "XTerm", "debian-xterm"},
                                           {"quit", "Other", "other"},
                                           {"launched", "XTerm", "debian-xterm"}}));
}

}  // namespace
}  // namespace brindlet
