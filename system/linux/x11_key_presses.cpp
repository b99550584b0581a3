/*
 * Translates key combos and text into keysyms and sends them through a keyboard opened for the
 * call.
 */
#include "linux/x11_key_presses.h"

#include <memory>

#include "base/brindlet_error.h"
#include "desktop/x11_keyboard.h"
#include "linux/x11_keys.h"
#include "text/text.h"

namespace brindlet {

std::unique_ptr<X11Keyboard> X11KeyPresses::keyboard() {
  std::unique_ptr<X11Keyboard> opened = openX11Keyboard();
  if (!opened) throw BrindletError::message(std::string(keyPressesNeedX11));
  notice_.reached();
  return opened;
}

bool X11KeyPresses::press(const KeyCombo& combo) {
  const std::optional<std::uint32_t> keysym = X11Keys::keysymForKeyCode(combo.keyCode);
  // Opened before the keysym is checked, so without a display even an unlisted key code throws
  // rather than returning false.
  std::unique_ptr<X11Keyboard> x11 = keyboard();
  return keysym && x11->press(*keysym, X11Keys::modifiersOf(combo));
}

void X11KeyPresses::type(std::string_view text) {
  std::unique_ptr<X11Keyboard> x11 = keyboard();
  for (const char32_t scalar : text::scalars(text)) {
    // The keysym already names the character ('A' is 0x41), so no modifiers are passed.
    x11->press(X11Keys::keysymForCodePoint(scalar), 0);
  }
}

}  // namespace brindlet
