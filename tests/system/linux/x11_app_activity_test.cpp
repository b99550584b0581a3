// Apps coming to the front, as the active window moves between windows of the display.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../fakes/fake_ports.h"
#include "engine/run/io_driver.h"
#include "linux/x11_app_activity.h"

namespace brindlet {
namespace {

TEST(X11AppActivity, AMoveToAnotherAppDeactivatesTheOldOneFirstAndTheFirstWindowIsTheBaseline) {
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
  moveTo(ActiveWindow{0, "Editor", "Gedit"});
  moveTo(ActiveWindow{0, "Terminal", "XTerm"});
  EXPECT_EQ(events, (std::vector<AppEvent>{{"deactivated", "XTerm", ""},
                                           {"activated", "Gedit", ""},
                                           {"deactivated", "Gedit", ""},
                                           {"activated", "XTerm", ""}}));
}

}  // namespace
}  // namespace brindlet
