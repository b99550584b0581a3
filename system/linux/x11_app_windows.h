#pragma once
// Other apps' windows on the X11 display (the desktop module's window control, connected on
// first use), and turning that display off. Without a display no window is found. Safe to use
// from any thread: the connection is used under a plain mutex.
#include <memory>
#include <mutex>

#include "desktop/x11_window_control.h"
#include "ports/app_windows.h"

namespace brindlet {

class X11AppWindows final : public AppWindows {
 public:
  asio::awaitable<bool> close(std::vector<int> pids) override;
  asio::awaitable<bool> activate(std::vector<int> pids) override;
  // Turns the display off. Throws BrindletError with one sentence when it can't.
  void displayOff();

 private:
  // With the mutex held: the control, connected on first use; null without a display.
  X11WindowControl* control();

  std::mutex mutex_;
  bool opened_ = false;
  std::unique_ptr<X11WindowControl> control_;
};

}  // namespace brindlet
