/*
 * Checks how a typed shortcut becomes a key code with four modifier flags, and which message a bad
 * one gets. The text is cut at plus signs, pieces are trimmed and put in lower case, and empty
 * ones are dropped. The last piece left must name a key and those before it modifiers, which
 * decides the message for an unknown piece.
 */
#include "builtins/helpers/key_combo.h"

#include <gtest/gtest.h>

#include "base/brindlet_error.h"

namespace brindlet {
namespace {

// The four flags have the same type, so swapping two arguments still compiles. The order is
// command, shift, option, control.
KeyCombo combo(std::uint16_t code, bool command = false, bool shift = false, bool option = false,
               bool control = false) {
  return KeyCombo{code, command, shift, option, control};
}

TEST(KeyCombo, ReadsModifiersAndOneKey) {
  struct Case {
    const char* text;
    KeyCombo expected;
  };
  // Code 0 is the A key, so zero can't be used to mean "no key". Repeated modifiers simply set the
  // same flag again.
  const Case cases[] = {
      {"Cmd+Shift+4", combo(21, true, true)},
      {"cmd + a", combo(0, true)},
      {"\u2318+\u21E7+4", combo(21, true, true)},
      {"F5", combo(96)},
      {"space", combo(49)},
      {"enter", combo(36)},
      {"return", combo(36)},
      {"backspace", combo(51)},
      {"forwarddelete", combo(117)},
      {"shift+shift+a", combo(0, false, true)},
      {"ctrl+alt+command+\\", combo(42, true, false, true, true)},
      {"control+option+\u2303+`", combo(50, false, false, true, true)},
      {"+cmd++z+", combo(6, true)},
      {"\tCTRL\t+ F12 ", combo(111, false, false, false, true)},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCombo::parse(c.text), c.expected) << c.text;
}

TEST(KeyCombo, RefusesWithTheMessageForThePieceItCannotRead) {
  struct Case {
    const char* text;
    const char* message;
  };
  const char* noKeys = "No keys given. Write something like cmd+shift+4.";
  // "cmd+" leaves one piece, so "cmd" is refused as a key and not as a modifier. Symbols without
  // plus signs between them form a single piece.
  const Case cases[] = {
      {"", noKeys},
      {"+ +", noKeys},
      {"\u2318\u21E7"
       "4",
       "\u201C\u2318\u21E7"
       "4\u201D isn't a key I know. Use a letter, a number, or a name such as "
       "return, space, left, f5."},
      {"cmd+",
       "\u201C"
       "cmd\u201D isn't a key I know. Use a letter, a number, or a name such as return, "
       "space, left, f5."},
      {"foo+BAR",
       "\u201C"
       "bar\u201D isn't a key I know. Use a letter, a number, or a name such as return, "
       "space, left, f5."},
      {" Foo +a",
       "\u201C"
       "foo\u201D isn't a modifier key. Use cmd, shift, opt or ctrl."},
      {"cmd+x+a", "\u201Cx\u201D isn't a modifier key. Use cmd, shift, opt or ctrl."},
  };
  for (const Case& c : cases) {
    // The error is caught by hand so that both its case and its exact text can be checked.
    try {
      KeyCombo::parse(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const BrindletError& error) {
      EXPECT_EQ(error.errorCase(), BrindletError::Case::message);
      EXPECT_EQ(error.description(), c.message) << c.text;
    }
  }
}

TEST(KeyCombo, KnowsSeventySixKeyNames) {
  EXPECT_EQ(KeyCombo::keyCodes().size(), 76u);
  // Plus is the separator, so it could never arrive as a key's name.
  EXPECT_EQ(KeyCombo::keyCodes().count("+"), 0u);
  EXPECT_EQ(KeyCombo::keyCodes().at("f1"), 122);
  EXPECT_EQ(KeyCombo::keyCodes().at("f10"), 109);
}

}  // namespace
}  // namespace brindlet
