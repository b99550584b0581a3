#include "core/fields/hotkey_recording.h"

#include <algorithm>
#include <array>

#include "apps/current_desktop.h"
#include "base/app_info.h"

namespace brindlet::HotkeyRecording {

namespace {

constexpr std::uint32_t escape = 53;
// Right Command, Command, Shift, Caps Lock, Option, Control, right Shift, right Option, right
// Control and Function.
constexpr std::uint32_t firstModifierKey = 54;
constexpr std::uint32_t lastModifierKey = 63;

// F1 to F12, the arrows, Home, End, Page Up, Page Down and Forward Delete: the keys that count
// on their own.
constexpr std::array<std::uint32_t, 21> specialKeys = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103,
                                                       111, 123, 124, 125, 126, 115, 119, 116, 121, 117};

}  // namespace

Outcome pressed(std::uint32_t keyCode, std::uint64_t modifiers, const std::optional<std::string>& characters) {
  if (keyCode == escape) return {Outcome::Kind::cancel};
  if (keyCode >= firstModifierKey && keyCode <= lastModifierKey) return {Outcome::Kind::wait};
  const std::uint64_t kept = modifiers & (shift | control | option | command);
  const bool special = std::ranges::find(specialKeys, keyCode) != specialKeys.end();
  if (!(kept & (control | option | command)) && !special) return {Outcome::Kind::refuse};
  const std::string display = Hotkey::describe(static_cast<std::uint16_t>(keyCode), kept, characters);
  return {Outcome::Kind::record, Hotkey{keyCode, kept, display}};
}

std::string keyboardKept(std::string_view currentDesktop) {
  std::string desktop = "Your desktop";
  switch (CurrentDesktop::known(currentDesktop)) {
    case CurrentDesktop::Known::gnome: desktop = "GNOME"; break;
    case CurrentDesktop::Known::kde: desktop = "KDE Plasma"; break;
    case CurrentDesktop::Known::xfce: desktop = "XFCE"; break;
    case CurrentDesktop::Known::none: break;
  }
  return desktop + " didn't let " + std::string(AppInfo::name) +
         " take the keyboard, so a shortcut the desktop uses itself won't arrive here. Press another, or Esc to "
         "cancel.";
}

}  // namespace brindlet::HotkeyRecording
