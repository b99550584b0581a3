#pragma once
// A keyboard shortcut as a hotkey setting (and the Quick Run shortcut) stores it: the
// dictionary {"keyCode": number, "modifiers": number, "display": text}.
#include <cstdint>
#include <optional>
#include <string>

#include "model/value.h"

namespace brindlet {

struct Hotkey {
  std::uint32_t keyCode = 0;    // the platform's virtual key code
  std::uint64_t modifiers = 0;  // modifier-flag bits as stored
  std::string display{};        // the combination as recorded, such as ⌃⌥Space

  // Reads the stored form: nothing when the value is not a dictionary or "keyCode" or
  // "modifiers" is missing or no number (numbers are cut toward zero; a number outside the
  // field's range gives nothing); empty display text when "display" is absent.
  static std::optional<Hotkey> fromValue(const Value& value);
  // The stored form.
  Value value() const;

  // The text recorded for a combination: the modifier symbols in the order ⌃⌥⇧⌘, then the
  // key's name (Space, ↩, F1, …), else the characters it typed upper-cased, else "Key " and the
  // code.
  static std::string describe(std::uint16_t keyCode, std::uint64_t modifiers,
                              const std::optional<std::string>& characters);

  // The combination as this desktop writes it, wherever it is shown: the keys it is grabbed as
  // (Command as Ctrl, Control as Super, Option as Alt) joined by "+" in the order Ctrl, Super,
  // Alt, Shift, then the key: its name (Space, Return, F1, Num+5 on the keypad, …), else what
  // the recorded text names after its modifier symbols, else "Key " and the code. So ⌃⌥Space is
  // shown as Super+Alt+Space and ⌥⌘J as Ctrl+Alt+J.
  std::string shown() const;

  friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

}  // namespace brindlet
