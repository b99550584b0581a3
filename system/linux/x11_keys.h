#pragma once
// The one table between the key codes macros store (the Mac's virtual key codes, as
// KeyCombo and the hotkey settings write them) and X11 keysyms, with the modifiers: Command is
// Control, Control is Super, Option is Alt.
#include <cstdint>
#include <optional>

namespace brindlet {

struct KeyCombo;

namespace X11Keys {

// The keysym of a stored key code: letters, digits and punctuation of the ANSI layout, the
// named keys, F1 to F12, the keypad and the modifier keys; nothing for a code the table
// doesn't list.
std::optional<std::uint32_t> keysymForKeyCode(std::uint32_t keyCode);
// The stored key code of a keysym, the table read backwards (upper-case letters as their
// lower-case key, shifted symbols as their unshifted key: "!" is the 1 key); nothing for a
// keysym it doesn't list.
std::optional<std::uint32_t> keyCodeForKeysym(std::uint32_t keysym);
// The keysym that types a code point: Latin-1 as itself, line breaks and tabs as their keys,
// anything else as its Unicode keysym.
std::uint32_t keysymForCodePoint(char32_t codePoint);

// X11 modifier masks from stored modifier flags (shift 0x20000, control 0x40000, option
// 0x80000, command 0x100000; other bits are left out), and from a KeyCombo's flags.
unsigned modifiersForFlags(std::uint64_t flags);
unsigned modifiersOf(const KeyCombo& combo);

}  // namespace X11Keys

}  // namespace brindlet
