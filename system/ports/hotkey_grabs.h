#pragma once
// Global keyboard shortcuts as the display server holds them: a combination grabbed under a
// number, whichever app is in front, and the numbers of the grabbed combinations pressed.
#include <asio/any_io_executor.hpp>
#include <functional>

#include "catalogue/hotkey.h"

namespace brindlet {

class HotkeyGrabs {
 public:
  virtual ~HotkeyGrabs() = default;
  // Whether this desktop lets the program have shortcuts at all.
  virtual bool available() = 0;
  // Grabs the hotkey's combination under `number`; false when the system refused it (another
  // program holds it, its key is on no key of the keyboard, or shortcuts can't be had here).
  virtual bool grab(unsigned number, const Hotkey& hotkey) = 0;
  // Lets go of every grab.
  virtual void ungrabAll() = 0;
  // From now on calls `pressed` on `executor` with the number of each grabbed combination
  // pressed. Called once.
  virtual void watch(asio::any_io_executor executor, std::function<void(unsigned)> pressed) = 0;
};

}  // namespace brindlet
