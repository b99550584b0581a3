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
  std::string display{};        // the combination as shown, such as ⌃⌥Space

  // Reads the stored form: nothing when the value is not a dictionary or "keyCode" or
  // "modifiers" is missing or no number (numbers are cut toward zero; a number outside the
  // field's range gives nothing); empty display text when "display" is absent.
  static std::optional<Hotkey> fromValue(const Value& value);
  // The stored form.
  Value value() const;

  // The text shown for a combination: the modifier symbols in the order ⌃⌥⇧⌘, then the key's
  // name (Space, ↩, F1, …), else the characters it typed upper-cased, else "Key " and the code.
  static std::string describe(std::uint16_t keyCode, std::uint64_t modifiers,
                              const std::optional<std::string>& characters);

  friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

}  // namespace brindlet
