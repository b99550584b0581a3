/*
 * Turns a recorded key combination into text and converts it to and from a stored Value.
 * describe() writes modifier symbols and a key name or the typed characters; shown() writes the
 * same flags as this desktop's words and falls back on the key part of display when its table has
 * no name. fromValue() and value() use the same three entry names, which must change together.
 */
#include "catalogue/hotkey.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet {

namespace {

// The entry as a whole number cut toward zero, when it converts and fits below `limit`.
std::optional<std::uint64_t> wholeEntry(const Value& dict, std::string_view key, double limit) {
  const Value* entry = dict.find(key);
  if (entry == nullptr) return std::nullopt;
  double x = 0;
  try {
    x = std::trunc(entry->asNumber());
  } catch (const BrindletError&) {
    // An entry that can't be read as a number counts as missing.
    return std::nullopt;
  }
  // Negating the whole range test also rejects NaN, which fails every comparison. It must precede
  // the cast, since converting an out-of-range double to an integer is undefined.
  if (!(x >= 0 && x < limit)) return std::nullopt;
  return static_cast<std::uint64_t>(x);
}

// clang-format off
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 26> keyNames = {{
    {49, "Space"}, {36, "\u21A9"}, {48, "\u21E5"}, {51, "\u232B"}, {117, "\u2326"},
    {53, "\u238B"}, {123, "\u2190"}, {124, "\u2192"}, {126, "\u2191"}, {125, "\u2193"},
    {115, "\u2196"}, {119, "\u2198"}, {116, "\u21DE"}, {121, "\u21DF"},
    {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"},
    {98, "F7"}, {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
}};
// clang-format on

constexpr std::array<std::pair<std::uint64_t, std::string_view>, 4> modifierSymbols = {{
    {0x40000, "\u2303"},   // control
    {0x80000, "\u2325"},   // option
    {0x20000, "\u21E7"},   // shift
    {0x100000, "\u2318"},  // command
}};

// The keys as this desktop names them: the named keys and the keypad's (which record the
// characters they type, like the main keys).
// clang-format off
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 43> shownKeyNames = {{
    {49, "Space"}, {36, "Return"}, {48, "Tab"}, {51, "Backspace"}, {117, "Delete"},
    {53, "Esc"}, {123, "Left"}, {124, "Right"}, {126, "Up"}, {125, "Down"},
    {115, "Home"}, {119, "End"}, {116, "Page Up"}, {121, "Page Down"},
    {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"},
    {98, "F7"}, {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
    {82, "Num+0"}, {83, "Num+1"}, {84, "Num+2"}, {85, "Num+3"}, {86, "Num+4"}, {87, "Num+5"},
    {88, "Num+6"}, {89, "Num+7"}, {91, "Num+8"}, {92, "Num+9"}, {65, "Num+."}, {67, "Num+*"},
    {69, "Num++"}, {75, "Num+/"}, {78, "Num+-"}, {81, "Num+="}, {76, "Num+Enter"},
}};
// clang-format on

// The grabbed modifiers in the order shown.
constexpr std::array<std::pair<std::uint64_t, std::string_view>, 4> shownModifiers = {{
    {0x100000, "Ctrl+"},  // command
    {0x40000, "Super+"},  // control
    {0x80000, "Alt+"},    // option
    {0x20000, "Shift+"},  // shift
}};

// The recorded text after its leading modifier symbols.
std::string_view recordedKey(std::string_view display) {
  // Repeats until a pass removes nothing, as the symbols may come in any order: from "⇧⌃A" the
  // first pass strips ⇧, having already tried ⌃, and the second strips ⌃.
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const auto& entry : modifierSymbols) {
      if (display.starts_with(entry.second)) {
        display.remove_prefix(entry.second.size());
        stripped = true;
      }
    }
  }
  return display;
}

}  // namespace

std::string Hotkey::shown() const {
  std::string text;
  for (const auto& [flag, word] : shownModifiers) {
    // Command is shown as Ctrl and control as Super, so command, shift and key 36 give
    // "Ctrl+Shift+Return".
    if (modifiers & flag) text += word;
  }
  for (const auto& [code, name] : shownKeyNames) {
    if (code == keyCode) return text + std::string(name);
  }
  const std::string_view key = recordedKey(display);
  if (!key.empty()) return text + std::string(key);
  return text + "Key " + text::formatNumber(keyCode);
}

std::string Hotkey::describe(std::uint16_t keyCode, std::uint64_t modifiers,
                             const std::optional<std::string>& characters) {
  std::string text;
  for (const auto& [flag, symbol] : modifierSymbols) {
    if (modifiers & flag) text += symbol;
  }
  for (const auto& [code, name] : keyNames) {
    if (code == keyCode) return text + std::string(name);
  }
  // Reached only for keys without a name in the table: command with "a" gives "⌘A".
  if (characters) return text + text::uppercased(*characters);
  return text + "Key " + text::formatNumber(keyCode);
}

std::optional<Hotkey> Hotkey::fromValue(const Value& value) {
  if (!value.isDict()) return std::nullopt;
  // The limits are 2^32 and 2^64, both exact as doubles, so a number below them fits its field.
  auto keyCode = wholeEntry(value, "keyCode", 4294967296.0);
  auto modifiers = wholeEntry(value, "modifiers", 18446744073709551616.0);
  if (!keyCode || !modifiers) return std::nullopt;
  const Value* display = value.find("display");
  // A missing display is accepted and becomes empty text.
  return Hotkey{static_cast<std::uint32_t>(*keyCode), *modifiers, display ? display->stringValue() : ""};
}

Value Hotkey::value() const {
  // A double holds whole numbers exactly up to 2^53, which covers every 32-bit key code and the
  // four modifier flags above.
  return Value::dict({{"keyCode", static_cast<double>(keyCode)},
                      {"modifiers", static_cast<double>(modifiers)},
                      {"display", display}});
}

}  // namespace brindlet
