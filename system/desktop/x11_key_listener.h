#pragma once
// Every key and button press of the X11 session, from XInput2's raw events on the root window,
// with the text each key typed under the keymap and modifiers of that moment (xkbcommon).
// Made by the desktop module; each listener is its own connection, and listening ends with it.
// One thread at a time.
//
// What it reads is everything typed in the session, passwords too: callers keep it in memory
// only, for as short as they need it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brindlet {

struct X11Press {
  bool isButton = false;
  std::uint32_t keysym = 0;     // a key: the keysym it gave
  std::string text;             // a key: what it typed, UTF-8; empty when nothing
  bool controlOrSuper = false;  // a key: Control or Super was held
  unsigned button = 0;          // a button: its number (1 left, 3 right)
};

class X11KeyListener {
 public:
  virtual ~X11KeyListener() = default;
  // The connection's descriptor: readable when the display server sent events.
  virtual int fd() const = 0;
  // The presses since the last call, in order; reads the events that arrived.
  virtual std::vector<X11Press> takePresses() = 0;
};

// A listener on $DISPLAY; nothing without a display, the desktop module or XInput2.
std::unique_ptr<X11KeyListener> openX11KeyListener();

}  // namespace brindlet

// The module's entry: a listener owned by the caller, or null when it can't listen.
extern "C" brindlet::X11KeyListener* brindlet_x11_key_listener();
