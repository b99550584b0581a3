// The table between stored key codes and X11 keysyms, and the modifiers.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <string>

#include "builtins/helpers/key_combo.h"
#include "desktop/x11_keyboard.h"
#include "linux/x11_keys.h"

namespace brindlet {
namespace {

TEST(X11Keys, EveryKeyNameOfKeyCombinationsHasAKeysymThatLeadsBackToItsCode) {
  // Walks the parser's own table, so a key name added there without a keysym here fails under its
  // name.
  for (const auto& [name, code] : KeyCombo::keyCodes()) {
    SCOPED_TRACE(name);
    const auto keysym = X11Keys::keysymForKeyCode(code);
    ASSERT_TRUE(keysym.has_value());
    // Letters, digits and punctuation are their own keysyms.
    if (name.size() == 1) {
      EXPECT_EQ(*keysym, static_cast<std::uint32_t>(name[0]));
    }
    // The way back must give the same code, so two codes in this table can't share a keysym.
    EXPECT_EQ(X11Keys::keyCodeForKeysym(*keysym), code);
  }
}

TEST(X11Keys, NamedKeysAndCodesOutsideTheTable) {
  // Codes 10 and 999 have no entry and give nothing, not some default key.
  const struct {
    std::uint32_t code;
    std::optional<std::uint32_t> keysym;
  } cases[] = {
      {36, XKB_KEY_Return},  {76, XKB_KEY_KP_Enter}, {51, XKB_KEY_BackSpace},
      {117, XKB_KEY_Delete}, {116, XKB_KEY_Prior},   {121, XKB_KEY_Next},
      {49, XKB_KEY_space},   {122, XKB_KEY_F1},      {111, XKB_KEY_F12},
      {126, XKB_KEY_Up},     {10, std::nullopt},     {999, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(X11Keys::keysymForKeyCode(c.code), c.keysym);
  }
  // A capital leads to the key of its small letter, so Z gives code 6. The euro sign has a keysym
  // but no key in the table, so it gives nothing.
  EXPECT_EQ(X11Keys::keyCodeForKeysym('Z'), 6u);
  EXPECT_EQ(X11Keys::keyCodeForKeysym(XKB_KEY_EuroSign), std::nullopt);
}

TEST(X11Keys, ShiftedSymbolsAreTheirUnshiftedKeyAndTheKeypadAndModifiersKeysOfTheirOwn) {
  // Several keysyms may lead to one code: Alt_L and Meta_L both give 58. The way back then has to
  // choose one, as for '!', which gives 18, while 18 gives '1'.
  const struct {
    std::uint32_t keysym;
    std::uint32_t code;
  } cases[] = {
      {'!', 18},  {')', 29},  {'?', 44},  {'+', 24},  {'~', 50},  {'"', 39},  {'|', 42},
      {XKB_KEY_KP_1, 83}, {XKB_KEY_KP_0, 82}, {XKB_KEY_KP_9, 92}, {XKB_KEY_KP_Add, 69},
      {XKB_KEY_KP_Divide, 75}, {XKB_KEY_KP_Enter, 76},
      {XKB_KEY_Shift_L, 56}, {XKB_KEY_Control_L, 55}, {XKB_KEY_Alt_L, 58}, {XKB_KEY_Super_R, 62},
      {XKB_KEY_Meta_L, 58}, {XKB_KEY_ISO_Level3_Shift, 61},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keysym);
    EXPECT_EQ(X11Keys::keyCodeForKeysym(c.keysym), c.code);
  }
  // A keypad key is pressed as the keypad's, not as the main row's.
  EXPECT_EQ(X11Keys::keysymForKeyCode(83), XKB_KEY_KP_1);
  EXPECT_EQ(X11Keys::keysymForKeyCode(18), static_cast<std::uint32_t>('1'));
}

TEST(X11Keys, CommandIsControlControlIsSuperOptionIsAlt) {
  // The flags are tested bit by bit and joined: 0xC0000 is 0x80000 | 0x40000, so it gives alt and
  // super together.
  const struct {
    std::uint64_t flags;
    unsigned modifiers;
  } cases[] = {
      {0, 0},
      {0x100000, X11Modifier::control},
      {0x40000, X11Modifier::super},
      {0x80000, X11Modifier::alt},
      {0x20000, X11Modifier::shift},
      {0xC0000, X11Modifier::super | X11Modifier::alt},
      {0x10000 | 0x800000, 0},  // caps lock and other bits are left out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(X11Keys::modifiersForFlags(c.flags), c.modifiers);
  }
  // A parsed combination carries the same flags, so cmd+shift+4 gives control and shift; the key 4
  // itself adds no modifier.
  EXPECT_EQ(X11Keys::modifiersOf(KeyCombo::parse("cmd+shift+4")),
            X11Modifier::control | X11Modifier::shift);
  EXPECT_EQ(X11Keys::modifiersOf(KeyCombo::parse("ctrl+opt+space")),
            X11Modifier::super | X11Modifier::alt);
}

TEST(X11Keys, CodePointsTypeAsLatin1OrUnicodeKeysyms) {
  // Printable Latin-1 characters are their own keysyms, so é is 0xe9. Others get 0x1000000 added
  // to the code point: 0x20ac becomes 0x10020ac, and 0x7f, a control character, becomes 0x100007f.
  // Line breaks and tab are looked up before that rule, and both \n and \r give Return.
  const struct {
    char32_t codePoint;
    std::uint32_t keysym;
  } cases[] = {
      {U'a', 'a'},           {U'~', '~'},           {U'\u00e9', 0xe9},
      {U'\u00a0', 0xa0},     {U'\u20ac', 0x10020ac}, {U'\U0001F44B', 0x101f44b},
      {U'\u007f', 0x100007f}, {U'\n', XKB_KEY_Return}, {U'\r', XKB_KEY_Return},
      {U'\t', XKB_KEY_Tab},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.codePoint));
    EXPECT_EQ(X11Keys::keysymForCodePoint(c.codePoint), c.keysym);
  }
}

}  // namespace
}  // namespace brindlet
