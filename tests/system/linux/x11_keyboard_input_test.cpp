// What an X11 press becomes for the keyboard port.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>

#include "linux/x11_keyboard_input.h"

namespace brindlet {
namespace {

// Return, keypad Enter, Delete, Page Down (Next) and Left share movesAway, while BackSpace has a
// key of its own. A plain letter is other, like Shift and F1, since what it types travels in the
// text.
TEST(X11KeyboardInput, KeysymsBecomeTheKeysThatMatterToTypedText) {
  const struct {
    std::uint32_t keysym;
    InputPress::Key key;
  } cases[] = {
      {XKB_KEY_BackSpace, InputPress::Key::backSpace}, {XKB_KEY_Return, InputPress::Key::movesAway},
      {XKB_KEY_KP_Enter, InputPress::Key::movesAway},  {XKB_KEY_Delete, InputPress::Key::movesAway},
      {XKB_KEY_Next, InputPress::Key::movesAway},      {XKB_KEY_Left, InputPress::Key::movesAway},
      {XKB_KEY_Shift_L, InputPress::Key::other},       {XKB_KEY_F1, InputPress::Key::other},
      {'a', InputPress::Key::other},
  };
  for (const auto& [keysym, key] : cases) {
    SCOPED_TRACE(keysym);
    // The text and the modifier flag are the same for every keysym, so the checks below show that
    // they pass through whatever the key becomes.
    const InputPress press =
        X11KeyboardInput::pressOf({.keysym = keysym, .text = "x", .controlOrSuper = true});
    EXPECT_EQ(press.key, key);
    EXPECT_FALSE(press.isButton);
    EXPECT_EQ(press.text, "x");
    EXPECT_TRUE(press.controlOrSuper);
  }
}

TEST(X11KeyboardInput, AButtonKeepsItsNumber) {
  X11Press click;
  click.isButton = true;
  click.button = 3;
  // No keysym was set on this press, and its key must come out as other.
  const InputPress press = X11KeyboardInput::pressOf(click);
  EXPECT_TRUE(press.isButton);
  EXPECT_EQ(press.button, 3u);
  EXPECT_EQ(press.key, InputPress::Key::other);
}

}  // namespace
}  // namespace brindlet
