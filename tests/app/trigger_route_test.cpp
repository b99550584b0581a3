// Trigger events reach the engine from the thread that raised them: a shortcut runs its macro
// while the main thread is busy.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <fstream>
#include <sstream>

#include "app_fixture.h"

namespace brindlet {
namespace {

using testing::AppFixture;
using namespace std::chrono_literals;

class TriggerRouteTest : public AppFixture {
 protected:
  std::string globalsText() const {
    std::ifstream file(files().engine.globals);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(TriggerRouteTest, AShortcutRunsItsMacroWhileTheMainThreadIsBlocked) {
  ApplicationCallbacks handed;
  moreServices = [&](ApplicationServices&, const ApplicationCallbacks& callbacks, asio::any_io_executor) {
    handed = callbacks;
  };
  const Hotkey pressed{0, 0x100000 | 0x20000, "\u21E7\u2318A"};
  Macro macro;
  TriggerConfig trigger;
  trigger.type = "hotkey";
  trigger.params["hotkey"] = pressed.value();
  macro.triggers = {trigger};
  Step remember;
  remember.type = "setGlobal";
  remember.name = "global1";
  // The shortcut as the desktop writes it, not as it is stored.
  remember.params = {{"name", Value("pressed")}, {"value", Value("{{trigger.key}}")}};
  macro.actions = {remember};
  saveInOrder({macro});
  AppModel& app = start();
  QSignalSpy started(&app.timers(), &RunningTimers::runningChanged);  // published once the engine has the macros
  ASSERT_TRUE(started.wait(10000));

  handed.hotkeyPressed(trigger.id, pressed);
  // The main thread turns no event until the macro's global is written.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (globalsText().find("pressed") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_NE(globalsText().find("\"Ctrl+Shift+A\""), std::string::npos) << globalsText();
  EXPECT_TRUE(app.runs().empty()) << "the window hears of the run only once its thread turns again";
  ASSERT_TRUE(until([&] { return !app.runs().empty(); }));
  EXPECT_EQ(app.runs().front().macroID, macro.id);
}

}  // namespace
}  // namespace brindlet
