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
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 74> keyTable = {{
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
}};
// clang-format on

template <class Match>
std::optional<std::uint32_t> lookUp(Match match) {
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

std::optional<std::uint32_t> keyCodeForKeysym(std::uint32_t keysym) {
  if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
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
  if ((codePoint >= 0x20 && codePoint <= 0x7e) || (codePoint >= 0xa0 && codePoint <= 0xff)) {
    return codePoint;
  }
  return 0x01000000 + static_cast<std::uint32_t>(codePoint);
}

unsigned modifiersForFlags(std::uint64_t flags) {
  unsigned modifiers = 0;
  if (flags & 0x20000) modifiers |= X11Modifier::shift;
  if (flags & 0x40000) modifiers |= X11Modifier::super;
  if (flags & 0x80000) modifiers |= X11Modifier::alt;
  if (flags & 0x100000) modifiers |= X11Modifier::control;
  return modifiers;
}

unsigned modifiersOf(const KeyCombo& combo) {
  return modifiersForFlags((combo.shift ? 0x20000u : 0u) | (combo.control ? 0x40000u : 0u) |
                           (combo.option ? 0x80000u : 0u) | (combo.command ? 0x100000u : 0u));
}

}  // namespace brindlet::X11Keys
