/*
 * Reads the palette's shortcut from the settings and tells three cases apart: no dictionary stored
 * gives the built-in shortcut, a dictionary without two whole numbers gives none, and any other is
 * left to Hotkey::fromValue.
 */
#include "core/application/topics/quick_run.h"

#include <cmath>

namespace brindlet::QuickRun {

Uuid id() { return *Uuid::parse("00000000-0000-0000-0000-0000000000F1"); }

std::optional<Hotkey> hotkey(const UserDefaults& defaults) {
  const auto stored = defaults.value(hotkeyKey);
  if (!stored || !stored->isDict()) return Hotkey{49, 0xC0000, "\u2303\u2325Space"};
  const Value::Dict& dict = *stored->dictPayload();
  for (const char* key : {"keyCode", "modifiers"}) {
    const auto found = dict.find(key);
    if (found == dict.end()) return std::nullopt;
    const double* number = found->second.numberPayload();
    // A value such as 49.5 differs from its truncation 49, so it counts as no shortcut rather than
    // being rounded.
    if (number == nullptr || std::trunc(*number) != *number) return std::nullopt;
  }
  auto shortcut = Hotkey::fromValue(*stored);
  if (shortcut) {
    const auto display = dict.find("display");
    // Without a stored text, whatever display fromValue filled in is dropped; the keys stay.
    if (display == dict.end() || !display->second.isString()) shortcut->display.clear();
  }
  return shortcut;
}

}  // namespace brindlet::QuickRun
