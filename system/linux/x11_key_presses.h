#pragma once
// Key presses on X11 through the desktop module's keyboard (XTEST). Each call opens a keyboard
// of its own, so it presses with the keymap of that moment. Without an X11 display every call
// fails with one sentence.
#include <memory>

#include "desktop/x11_keyboard.h"
#include "linux/xwayland_notice.h"
#include "ports/key_presses.h"

namespace brindlet {

inline constexpr std::string_view keyPressesNeedX11 =
    "Keys can only be pressed on an X11 desktop, and this session has no X11 display.";

class X11KeyPresses final : public KeyPresses {
 public:
  // `tell` hears, once, that in a Wayland session only X11 windows get the keys.
  explicit X11KeyPresses(XwaylandNotice::Tell tell = {}) : notice_(X11Feature::keyPresses, std::move(tell)) {}

  bool press(const KeyCombo& combo) override;
  void type(std::string_view text) override;

 private:
  std::unique_ptr<X11Keyboard> keyboard();

  XwaylandNotice notice_;
};

}  // namespace brindlet
