/*
 * Looks keys up in two constant tables, with no changing state and no X11 calls. A stored code
 * becomes a keysym by a search of the main table's first column; a keysym becomes a code by
 * folding capitals, trying the extra keysyms and then searching the second column. Text skips the
 * tables, since a code point gives its keysym by arithmetic, apart from line breaks and tabs.
 * Modifier flags are translated bit by bit, and a KeyCombo is first turned into such flags.
 */
#include "linux/x11_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <utility>

#include "builtins/helpers/key_combo.h"
#include "desktop/x11_keyboard.h"

namespace brindlet::X11Keys {

namespace {

// Stored key code -> keysym. Letters, digits and punctuation are where the ANSI layout has
// them; their keysyms are their ASCII codes.
// clang-format off
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 99> keyTable = {{
    {0, 'a'},  {11, 'b'}, {8, 'c'},  {2, 'd'},  {14, 'e'}, {3, 'f'},  {5, 'g'},
    {4, 'h'},  {34, 'i'}, {38, 'j'}, {40, 'k'}, {37, 'l'}, {46, 'm'}, {45, 'n'},
    {31, 'o'}, {35, 'p'}, {12, 'q'}, {15, 'r'}, {1, 's'},  {17, 't'}, {32, 'u'},
    {9, 'v'},  {13, 'w'}, {7, 'x'},  {16, 'y'}, {6, 'z'},
    {29, '0'}, {18, '1'}, {19, '2'}, {20, '3'}, {21, '4'}, {23, '5'}, {22, '6'},
    {26, '7'}, {28, '8'}, {25, '9'},
    {24, '='}, {27, '-'}, {30, ']'}, {33, '['}, {39, '\''}, {41, ';'}, {42, '\\'},
    {43, ','}, {44, '/'}, {47, '.'}, {50, '`'},
    {36, XKB_KEY_Return}, {48, XKB_KEY_Tab}, {49, XKB_KEY_space}, {51, XKB_KEY_BackSpace},
    {53, XKB_KEY_Escape}, {76, XKB_KEY_KP_Enter}, {117, XKB_KEY_Delete},
    {115, XKB_KEY_Home}, {119, XKB_KEY_End}, {116, XKB_KEY_Prior}, {121, XKB_KEY_Next},
    {123, XKB_KEY_Left}, {124, XKB_KEY_Right}, {125, XKB_KEY_Down}, {126, XKB_KEY_Up},
    {122, XKB_KEY_F1}, {120, XKB_KEY_F2}, {99, XKB_KEY_F3}, {118, XKB_KEY_F4},
    {96, XKB_KEY_F5}, {97, XKB_KEY_F6}, {98, XKB_KEY_F7}, {100, XKB_KEY_F8},
    {101, XKB_KEY_F9}, {109, XKB_KEY_F10}, {103, XKB_KEY_F11}, {111, XKB_KEY_F12},
    {82, XKB_KEY_KP_0}, {83, XKB_KEY_KP_1}, {84, XKB_KEY_KP_2}, {85, XKB_KEY_KP_3},
    {86, XKB_KEY_KP_4}, {87, XKB_KEY_KP_5}, {88, XKB_KEY_KP_6}, {89, XKB_KEY_KP_7},
    {91, XKB_KEY_KP_8}, {92, XKB_KEY_KP_9}, {65, XKB_KEY_KP_Decimal}, {67, XKB_KEY_KP_Multiply},
    {69, XKB_KEY_KP_Add}, {75, XKB_KEY_KP_Divide}, {78, XKB_KEY_KP_Subtract}, {81, XKB_KEY_KP_Equal},
    {55, XKB_KEY_Control_L}, {54, XKB_KEY_Control_R}, {56, XKB_KEY_Shift_L}, {60, XKB_KEY_Shift_R},
    {58, XKB_KEY_Alt_L}, {61, XKB_KEY_Alt_R}, {59, XKB_KEY_Super_L}, {62, XKB_KEY_Super_R},
    {57, XKB_KEY_Caps_Lock},
}};

// Keysyms read as a key of the table: the ANSI layout's shifted symbols as the key that types
// them with Shift, Meta on the Alt keys (Shift+Alt) and AltGr as the right Alt.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 24> otherKeysyms = {{
    {'!', 18}, {'@', 19}, {'#', 20}, {'$', 21}, {'%', 23}, {'^', 22}, {'&', 26},
    {'*', 28}, {'(', 25}, {')', 29}, {'_', 27}, {'+', 24}, {'{', 33}, {'}', 30},
    {'|', 42}, {':', 41}, {'"', 39}, {'<', 43}, {'>', 47}, {'?', 44}, {'~', 50},
    {XKB_KEY_Meta_L, 58}, {XKB_KEY_Meta_R, 61}, {XKB_KEY_ISO_Level3_Shift, 61},
}};
// clang-format on

template <class Match>
std::optional<std::uint32_t> lookUp(Match match) {
  // The matcher returns the other column of a row it accepts and nothing for the rest; the first
  // accepted row wins.
  for (const auto& row : keyTable) {
    if (auto found = match(row)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> keysymForKeyCode(std::uint32_t keyCode) {
  return lookUp([&](const std::pair<std::uint32_t, std::uint32_t>& row) {
    return row.first == keyCode ? std::optional(row.second) : std::nullopt;
  });
}

// Code 0 is the A key, so callers must test whether there is a value, not whether it is zero.
std::optional<std::uint32_t> keyCodeForKeysym(std::uint32_t keysym) {
  // The table lists letters in lower case, so ASCII capitals are folded first: 'Q' (0x51) becomes
  // 'q' (0x71), which is code 12.
  if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
  // These keysyms are not in the main table: without this pass '!' would find nothing instead of
  // code 18.
  for (const auto& [other, keyCode] : otherKeysyms) {
    if (other == keysym) return keyCode;
  }
  return lookUp([&](const std::pair<std::uint32_t, std::uint32_t>& row) {
    return row.second == keysym ? std::optional(row.first) : std::nullopt;
  });
}

std::uint32_t keysymForCodePoint(char32_t codePoint) {
  switch (codePoint) {
    case U'\n':
    case U'\r':
      return XKB_KEY_Return;
    case U'\t':
      return XKB_KEY_Tab;
    default:
      break;
  }
  // The printable Latin-1 ranges are their own keysyms: U+00E9 gives 0xe9. The gaps, below 0x20
  // and from 0x7f to 0x9f, are control characters and fall through to the Unicode form.
  if ((codePoint >= 0x20 && codePoint <= 0x7e) || (codePoint >= 0xa0 && codePoint <= 0xff)) {
    return codePoint;
  }
  // U+20AC gives 0x010020ac.
  return 0x01000000 + static_cast<std::uint32_t>(codePoint);
}

// Each bit is tested on its own: 0x120000, Shift with Command, sets the shift and control masks,
// and 0 gives no mask.
unsigned modifiersForFlags(std::uint64_t flags) {
  unsigned modifiers = 0;
  if (flags & 0x20000) modifiers |= X11Modifier::shift;
  if (flags & 0x40000) modifiers |= X11Modifier::super;
  if (flags & 0x80000) modifiers |= X11Modifier::alt;
  if (flags & 0x100000) modifiers |= X11Modifier::control;
  return modifiers;
}

// Goes through the stored flags so that the crossing of Command and Control is written once:
// command alone gives 0x100000 and so the control mask, control alone gives 0x40000 and so super.
unsigned modifiersOf(const KeyCombo& combo) {
  return modifiersForFlags((combo.shift ? 0x20000u : 0u) | (combo.control ? 0x40000u : 0u) |
                           (combo.option ? 0x80000u : 0u) | (combo.command ? 0x100000u : 0u));
}

}  // namespace brindlet::X11Keys
