#pragma once
// What a shortcut field does with the key pressed while it records: Escape cancels; a modifier
// key on its own is waited past (the shortcut's key is still to come); a key without Control,
// Option or Command is refused unless it is a function, arrow or paging key; anything else is
// the new shortcut.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/hotkey.h"

namespace brindlet::HotkeyRecording {

// The stored modifier bits.
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;

struct Outcome {
  enum class Kind { cancel, wait, refuse, record };
  Kind kind;
  std::optional<Hotkey> hotkey{};  // what to store, for `record`
};

// The key's stored code, its modifier bits (bits other than the four are dropped) and the
// characters it types without modifiers.
Outcome pressed(std::uint32_t keyCode, std::uint64_t modifiers, const std::optional<std::string>& characters);

// Said while recording when the keyboard couldn't be taken from the desktop (named from
// XDG_CURRENT_DESKTOP's list): a shortcut the desktop keeps for itself then never arrives.
std::string keyboardKept(std::string_view currentDesktop);

}  // namespace brindlet::HotkeyRecording
