#pragma once
// Global keyboard shortcuts on X11: key grabs on the root window, and the presses of the
// grabbed combinations. Made by the desktop module; each object is its own connection (the
// grabs belong to it and end with it) and reads the keymap once, when it is made. One thread at
// a time.
#include <cstdint>
#include <memory>
#include <vector>

namespace brindlet {

class X11Hotkeys {
 public:
  virtual ~X11Hotkeys() = default;
  // The connection's descriptor: readable when the display server sent events.
  virtual int fd() const = 0;
  // Grabs the key giving `keysym` with exactly `modifiers` (X11Modifier masks), whether
  // CapsLock and NumLock are on or off, under `number`. False when no key gives the keysym or
  // the server refused (another client holds the combination); nothing stays grabbed then.
  virtual bool grab(unsigned number, std::uint32_t keysym, unsigned modifiers) = 0;
  // Lets go of every grab.
  virtual void ungrabAll() = 0;
  // The numbers of the grabbed combinations pressed since the last call, in order; reads the
  // events that arrived, also those read along with replies.
  virtual std::vector<unsigned> takePresses() = 0;
};

// Grabs on $DISPLAY; nothing without a display or the desktop module.
std::unique_ptr<X11Hotkeys> openX11Hotkeys();

}  // namespace brindlet

// The module's entry: a grab connection owned by the caller, or null without a display.
extern "C" brindlet::X11Hotkeys* brindlet_x11_hotkeys();
