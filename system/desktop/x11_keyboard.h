#pragma once
// The X11 keyboard, by keysym: keys pressed through the XTEST extension as if someone typed
// them, for the steps that press keys and type text. Made by the desktop module; each object is
// its own connection and reads the keymap once, when it is made. Every call is a round trip
// on the calling thread; one thread at a time.
#include <cstdint>
#include <memory>

namespace brindlet {

// X11's modifier masks, as the keyboard features take and give them.
namespace X11Modifier {
inline constexpr unsigned shift = 0x01;
inline constexpr unsigned capsLock = 0x02;
inline constexpr unsigned control = 0x04;
inline constexpr unsigned alt = 0x08;    // Mod1
inline constexpr unsigned super = 0x40;  // Mod4
}  // namespace X11Modifier

class X11Keyboard {
 public:
  virtual ~X11Keyboard() = default;
  // Presses and releases the key that gives `keysym`, holding `modifiers` (X11Modifier masks)
  // and Shift where the keysym needs it. The current layout is searched first, then the other
  // layouts, so "ctrl+z" is Ctrl with the key giving z wherever it lies. A keysym that no key
  // gives is mapped to a spare key for the press; spare keys are put back when this object
  // goes. False when the key can't be pressed (no XTEST, no spare key, a modifier without key).
  virtual bool press(std::uint32_t keysym, unsigned modifiers) = 0;
};

// A keyboard on $DISPLAY; nothing without a display, the desktop module or XTEST.
std::unique_ptr<X11Keyboard> openX11Keyboard();

}  // namespace brindlet

// The module's entry: a keyboard owned by the caller, or null when it can't be had.
extern "C" brindlet::X11Keyboard* brindlet_x11_keyboard();
