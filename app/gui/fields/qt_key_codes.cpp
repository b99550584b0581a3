#include "gui/fields/qt_key_codes.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "core/fields/hotkey_recording.h"
#include "linux/x11_keys.h"

namespace brindlet::QtKeyCodes {

namespace {

// The keysym of a Qt key: Latin-1 keys are their own keysyms; the named keys are listed.
std::optional<std::uint32_t> keysym(int key) {
  if (key >= 0x20 && key <= 0xff) return static_cast<std::uint32_t>(key);
  switch (key) {
    case Qt::Key_Escape: return XKB_KEY_Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return XKB_KEY_Tab;
    case Qt::Key_Backspace: return XKB_KEY_BackSpace;
    case Qt::Key_Return: return XKB_KEY_Return;
    case Qt::Key_Enter: return XKB_KEY_KP_Enter;
    case Qt::Key_Delete: return XKB_KEY_Delete;
    case Qt::Key_Home: return XKB_KEY_Home;
    case Qt::Key_End: return XKB_KEY_End;
    case Qt::Key_PageUp: return XKB_KEY_Prior;
    case Qt::Key_PageDown: return XKB_KEY_Next;
    case Qt::Key_Left: return XKB_KEY_Left;
    case Qt::Key_Right: return XKB_KEY_Right;
    case Qt::Key_Up: return XKB_KEY_Up;
    case Qt::Key_Down: return XKB_KEY_Down;
    case Qt::Key_Shift: return XKB_KEY_Shift_L;
    case Qt::Key_Control: return XKB_KEY_Control_L;
    case Qt::Key_Alt: return XKB_KEY_Alt_L;
    case Qt::Key_AltGr: return XKB_KEY_ISO_Level3_Shift;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return XKB_KEY_Super_L;
    case Qt::Key_Super_R: return XKB_KEY_Super_R;
    case Qt::Key_CapsLock: return XKB_KEY_Caps_Lock;
    default: break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return XKB_KEY_F1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> keyCode(const QKeyEvent& event) {
  // The platform's own keysym when it gives one (X11 and Wayland do), else the Qt key's.
  if (event.nativeVirtualKey() != 0) {
    if (auto code = X11Keys::keyCodeForKeysym(event.nativeVirtualKey())) return code;
  }
  if (const std::optional<std::uint32_t> sym = keysym(event.key())) return X11Keys::keyCodeForKeysym(*sym);
  return std::nullopt;
}

std::uint64_t modifiers(Qt::KeyboardModifiers modifiers) {
  std::uint64_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= HotkeyRecording::shift;
  if (modifiers & Qt::MetaModifier) bits |= HotkeyRecording::control;
  if (modifiers & Qt::AltModifier) bits |= HotkeyRecording::option;
  if (modifiers & Qt::ControlModifier) bits |= HotkeyRecording::command;
  return bits;
}

std::optional<std::string> characters(const QKeyEvent& event, std::uint32_t keyCode) {
  // The stored key's own character, so Ctrl+Shift+1 reads 1 (the event says "!").
  const std::optional<std::uint32_t> own = X11Keys::keysymForKeyCode(keyCode);
  if (own && *own > 0x20 && *own < 0x7f) return std::string(1, static_cast<char>(*own));
  // A keypad key types its digit or sign.
  const int key = event.key();
  if (key > 0x20 && key < 0x7f) return QString(QChar(key)).toLower().toStdString();
  return std::nullopt;
}

}  // namespace brindlet::QtKeyCodes
