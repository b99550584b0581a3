#pragma once
// A Qt key event in the stored form of a shortcut: the key code of the global shortcuts' key
// table (reached through the X11 keysym the event names) and the stored modifier bits.
#include <QKeyEvent>

#include <cstdint>
#include <optional>
#include <string>

namespace brindlet::QtKeyCodes {

// The stored key code, or nothing for a key the table doesn't list.
std::optional<std::uint32_t> keyCode(const QKeyEvent& event);
// Command is Control, Control is Super (Meta), Option is Alt.
std::uint64_t modifiers(Qt::KeyboardModifiers modifiers);
// What the stored key types without modifiers, for keys that type a visible character.
std::optional<std::string> characters(const QKeyEvent& event, std::uint32_t keyCode);

}  // namespace brindlet::QtKeyCodes
