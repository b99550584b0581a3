#pragma once
// The Quick Run shortcut, kept in the settings under "QuickRunHotkey": the palette's shortcut
// is registered beside the macros' own under a fixed id.
#include <optional>

#include "base/uuid.h"
#include "catalogue/hotkey.h"
#include "stores/user_defaults.h"

namespace brindlet::QuickRun {

inline constexpr std::string_view hotkeyKey = "QuickRunHotkey";

// The id the shortcut is registered under, 00000000-0000-0000-0000-0000000000F1.
Uuid id();

// The stored shortcut: Control-Option-Space when nothing (or no dictionary) is stored; nothing
// when the dictionary has no whole "keyCode" and "modifiers" (the person removed it).
std::optional<Hotkey> hotkey(const UserDefaults& defaults);

}  // namespace brindlet::QuickRun
