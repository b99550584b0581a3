#pragma once
// Every key and button press of the login session, whichever app has the keyboard, for the
// typed-text watcher. What it hands on is everything typed, passwords too: the receiver keeps
// no more than it needs, in memory only.
#include <asio/any_io_executor.hpp>
#include <functional>

#include "desktop/x11_key_listener.h"

namespace brindlet {

class KeyboardInput {
 public:
  virtual ~KeyboardInput() = default;
  // Starts calling `handler` on `executor` with each press; false when the session's keyboard
  // can't be listened to. While listening, a further call changes nothing and gives true.
  virtual bool listen(asio::any_io_executor executor, std::function<void(X11Press)> handler) = 0;
  // Stops listening; no press is handed on after it.
  virtual void stop() = 0;
};

}  // namespace brindlet
