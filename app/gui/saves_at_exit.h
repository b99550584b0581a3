#pragma once
// The quit's saves for an end the application doesn't steer: a library that calls exit() while
// the event loop runs (Qt's X11 platform does when the display's connection breaks, with status
// 1). While a SavesAtExit lives, such an exit on the thread that made it first runs the saves,
// then goes on with its status; once it has gone, an exit runs nothing.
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
