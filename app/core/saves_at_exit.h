#pragma once
// The quit's saves for an end the application doesn't steer. When the display's connection
// breaks, Qt's X11 platform says so in a warning ("The X11 connection broke …") and calls
// exit(1) straight after, from inside the event loop. While a SavesAtExit lives, that warning
// on the thread that made it first runs its saves, then and there: every object and every
// static is still alive, no window's event is delivered unless the saves deliver one, and
// nothing of ours is left for exit() to run. The same warning on another thread runs nothing
// (the saves touch the objects of their own thread). Several may be armed at once: each runs
// its own saves once, the newest first, and each disarms only itself.
#include <functional>

namespace brindlet {

class SavesAtExit {
 public:
  explicit SavesAtExit(std::function<void()> saves);
  ~SavesAtExit();
  SavesAtExit(const SavesAtExit&) = delete;
  SavesAtExit& operator=(const SavesAtExit&) = delete;
};

}  // namespace brindlet
