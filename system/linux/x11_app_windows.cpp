/*
 * Passes window and display requests to one shared control under a mutex. The coroutines don't
 * suspend while they hold the lock, so the thread that took it also releases it.
 */
#include "linux/x11_app_windows.h"

#include "base/brindlet_error.h"

namespace brindlet {

X11WindowControl* X11AppWindows::control() {
  if (!opened_) {
    control_ = openX11WindowControl();
    // Set even when the control is null, so a missing display isn't tried again; if opening
    // throws, the next call retries.
    opened_ = true;
  }
  return control_.get();
}

asio::awaitable<bool> X11AppWindows::close(std::vector<int> pids) {
  std::lock_guard lock(mutex_);
  X11WindowControl* windows = control();
  co_return windows != nullptr && windows->close(pids);
}

asio::awaitable<bool> X11AppWindows::activate(std::vector<int> pids) {
  std::lock_guard lock(mutex_);
  X11WindowControl* windows = control();
  co_return windows != nullptr && windows->activate(pids);
}

void X11AppWindows::displayOff() {
  std::lock_guard lock(mutex_);
  X11WindowControl* windows = control();
  if (windows == nullptr) throw BrindletError::message("The display can't be turned off here: there's no X11 display.");
  if (!windows->displayOff()) {
    throw BrindletError::message("This display can't be turned off: its X server has no power control (DPMS).");
  }
}

}  // namespace brindlet
