#pragma once
// Every key and button press of the login session, whichever app has the keyboard, for the
// typed-text watcher. What it hands on is everything typed, passwords too: the receiver keeps
// no more than it needs, in memory only.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <string>

namespace brindlet {

// One press of the session's keyboard or mouse, as far as the text being typed goes.
struct InputPress {
  // What a key does besides the text it types.
  enum class Key {
    other,      // types its text, if any (Shift or a function key types none)
    backSpace,  // takes back the character before the cursor
    movesAway,  // moves the cursor or ends the text: Return, keypad Enter, Tab, Escape, Delete,
                // Home, End, Page Up, Page Down and the arrows
  };

  bool isButton = false;
  unsigned button = 0;          // a button: its number (1 left, 3 right)
  Key key = Key::other;         // a key: what it does
  std::string text;             // a key: what it typed, UTF-8; empty when nothing
  bool controlOrSuper = false;  // a key: Control or Super was held
};

class KeyboardInput {
 public:
  virtual ~KeyboardInput() = default;
  // Starts calling `handler` on `executor` with each press; false when the session's keyboard
  // can't be listened to. While listening, a further call changes nothing and gives true.
  virtual bool listen(asio::any_io_executor executor, std::function<void(InputPress)> handler) = 0;
  // Stops listening; no press is handed on after it.
  virtual void stop() = 0;
};

}  // namespace brindlet
