// The keyboard layer against a real X server: hotkeys grabbed and pressed, keys pressed and text
// typed, typed abbreviations erased. They press keys on the display they are given, so they run
// only when BRINDLET_TEST_DISPLAY names a private one (scripts/check-watch starts Xvfb for
// them); otherwise they are skipped.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../fakes/fake_ports.h"
#include "desktop/x11_hotkeys.h"
#include "desktop/x11_key_listener.h"
#include "desktop/x11_keyboard.h"
#include "engine/run/io_driver.h"
#include "linux/x11_hotkey_grabs.h"
#include "linux/x11_key_presses.h"
#include "linux/x11_keyboard_input.h"
#include "monitors/hotkey_manager.h"
#include "monitors/typing_watcher.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

class OnADisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // A use of the desktop module keeps it linked, so the features find their entries in the
    // process.
    X11KeyListener* (*volatile entry)() = &brindlet_x11_key_listener;
    ASSERT_NE(entry, nullptr);
    const char* display = std::getenv("BRINDLET_TEST_DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no private display to press keys on";
    setenv("DISPLAY", display, 1);
  }

  static void xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
  }

  // Runs the loop until `done` holds, for at most two seconds.
  void runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      driver.drain();
      std::this_thread::sleep_for(10ms);
    }
    driver.drain();
  }

  // Every press the display's keyboard gives while `action` runs on a thread of its own and a
  // moment after, read as they come by a client of the test's (a key mapped for a moment is
  // read while it is mapped), with the test's loop running meanwhile.
  std::vector<X11Press> pressesDuring(const std::function<void()>& action) {
    std::unique_ptr<X11KeyListener> listener = openX11KeyListener();
    EXPECT_TRUE(listener);
    if (!listener) return {};
    std::atomic<bool> done = false;
    std::thread acting([&] {
      action();
      done = true;
    });
    std::vector<X11Press> presses;
    for (int after = 0; after < 40; after += done ? 1 : 0) {
      std::this_thread::sleep_for(5ms);
      driver.drain();
      for (X11Press& press : listener->takePresses()) presses.push_back(std::move(press));
    }
    acting.join();
    return presses;
  }

  testing::IoDriver driver;
};

TEST_F(OnADisplay, HotkeysFireWhateverTheLocksAndAComboHeldElsewhereIsRefusedEveryTime) {
  const Uuid quickRun = *Uuid::parse("00000000-0000-0000-0000-0000000000F1");
  const Uuid taken = *Uuid::parse("00000000-0000-0000-0000-000000000002");
  const std::map<Uuid, Hotkey> hotkeys = {{quickRun, Hotkey{49, 0xC0000, "\u2303\u2325Space"}},
                                          {taken, Hotkey{122, 0x100000, "\u2318F1"}}};
  // Another client holds Ctrl+F1.
  std::unique_ptr<X11Hotkeys> other = openX11Hotkeys();
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->grab(1, XKB_KEY_F1, X11Modifier::control));

  std::vector<Uuid> pressed;
  auto manager = HotkeyManager::create(std::make_shared<X11HotkeyGrabs>(),
                                       driver.io.get_executor(),
                                       [&](Uuid id, const Hotkey&) { pressed.push_back(id); },
                                       [](std::string problem) { ADD_FAILURE() << problem; });
  EXPECT_EQ(manager->registerHotkeys(hotkeys), std::vector<Uuid>{taken});
  EXPECT_EQ(manager->registerHotkeys(hotkeys), std::vector<Uuid>{taken});

  xdotool("key super+alt+space");
  runUntil([&] { return pressed.size() == 1; });
  xdotool("key Num_Lock");
  xdotool("key super+alt+space");
  xdotool("key Num_Lock");
  runUntil([&] { return pressed.size() == 2; });
  xdotool("key Caps_Lock");
  xdotool("key super+alt+space");
  xdotool("key Caps_Lock");
  runUntil([&] { return pressed.size() == 3; });
  EXPECT_EQ(pressed, std::vector<Uuid>(3, quickRun));

  // Once the other client lets go, a new registration gets it.
  other.reset();
  const std::map<Uuid, Hotkey> again = {{taken, hotkeys.at(taken)}};
  EXPECT_TRUE(manager->registerHotkeys(again).empty());
  xdotool("key ctrl+F1");
  runUntil([&] { return pressed.size() == 4; });
  ASSERT_EQ(pressed.size(), 4u);
  EXPECT_EQ(pressed.back(), taken);
}

TEST_F(OnADisplay, AShortcutHeldDownFiresOnce) {
  const Uuid held = *Uuid::parse("00000000-0000-0000-0000-000000000003");
  std::vector<Uuid> pressed;
  auto manager = HotkeyManager::create(std::make_shared<X11HotkeyGrabs>(), driver.io.get_executor(),
                                       [&](Uuid id, const Hotkey&) { pressed.push_back(id); },
                                       [](std::string problem) { ADD_FAILURE() << problem; });
  ASSERT_TRUE(manager->registerHotkeys({{held, Hotkey{122, 0x100000, "\u2318F1"}}}).empty());

  // Held past the keyboard's repeat delay, the key repeats; the shortcut fires for the press only.
  xdotool("keydown ctrl+F1 sleep 1.2 keyup ctrl+F1");
  runUntil([&] { return pressed.size() > 1; });
  EXPECT_EQ(pressed, std::vector<Uuid>{held});
  xdotool("key ctrl+F1");
  runUntil([&] { return pressed.size() == 2; });
  EXPECT_EQ(pressed, std::vector<Uuid>(2, held));
}

TEST_F(OnADisplay, CommandZIsControlZAndTextArrivesWhole) {
  X11KeyPresses keys;
  const std::vector<X11Press> combo =
      pressesDuring([&] { EXPECT_TRUE(keys.press(KeyCombo::parse("cmd+z"))); });
  ASSERT_EQ(combo.size(), 2u);
  EXPECT_EQ(combo[0].keysym, static_cast<std::uint32_t>(XKB_KEY_Control_L));
  EXPECT_EQ(combo[1].keysym, static_cast<std::uint32_t>('z'));
  EXPECT_TRUE(combo[1].controlOrSuper);

  const std::vector<X11Press> typed = pressesDuring([&] { keys.type("h\u00e9llo \U0001F44B!"); });
  std::string text;
  for (const X11Press& press : typed) text += press.text;
  EXPECT_EQ(text, "h\u00e9llo \U0001F44B!");
}

TEST_F(OnADisplay, AnErasedCodeWithACombiningMarkGetsFourBackSpaces) {
  const std::string code = ";ce\u0301x";
  std::vector<std::string> matched;
  auto input = std::make_shared<X11KeyboardInput>();
  TypingWatcher watcher(driver.io.get_executor(), input, std::make_shared<X11KeyPresses>(),
                        [] { return Timestamp(); },
                        [&](TriggerEvent event) {
                          matched.push_back(event.payload().at("abbreviation").stringValue());
                        },
                        [](std::string problem) { ADD_FAILURE() << problem; });
  watcher.configure({{code, true}});
  ASSERT_TRUE(watcher.isListening());

  int backSpaces = 0;
  const std::vector<X11Press> presses = pressesDuring([&] { X11KeyPresses().type(code); });
  for (const X11Press& press : presses) backSpaces += press.keysym == XKB_KEY_BackSpace;
  EXPECT_EQ(matched, std::vector<std::string>{code});
  EXPECT_EQ(backSpaces, 4);
}

}  // namespace
}  // namespace brindlet
