#pragma once
// Key presses on X11 through the desktop module's keyboard (XTEST). Each call opens a keyboard
// of its own, so it presses with the keymap of that moment. Without an X11 display every call
// fails with one sentence.
#include "ports/key_presses.h"

namespace brindlet {

inline constexpr std::string_view keyPressesNeedX11 =
    "Keys can only be pressed on an X11 desktop, and this session has no X11 display.";

class X11KeyPresses final : public KeyPresses {
 public:
  bool press(const KeyCombo& combo) override;
  void type(std::string_view text) override;
};

}  // namespace brindlet
