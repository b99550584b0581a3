// How a stored shortcut is written for the desktop portal.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "linux/portal_hotkey_grabs.h"

namespace brindlet {
namespace {

TEST(PortalHotkeyGrabs, ShortcutsAreWrittenWithThePortalsModifiersAndKeyNames) {
  struct Case {
    std::uint32_t keyCode;
    std::uint64_t modifiers;
    std::optional<std::string> trigger;
  };
  for (const Case& c : std::vector<Case>{
           {0, 0x100000, "CTRL+a"},                       // Command is Control
           {49, 0x40000 | 0x80000, "LOGO+ALT+space"},     // Control is Super, Option is Alt
           {18, 0x20000 | 0x100000, "CTRL+SHIFT+1"},
           {24, 0x1000000, "equal"},                      // bits outside the four are left out
           {111, 0, "F12"},
           {126, 0x80000, "ALT+Up"},
           {42, 0, "backslash"},
           {999, 0x100000, std::nullopt},                 // no such key
       }) {
    EXPECT_EQ(PortalHotkeyGrabs::trigger(Hotkey{c.keyCode, c.modifiers, ""}), c.trigger) << c.keyCode;
  }
}

}  // namespace
}  // namespace brindlet
