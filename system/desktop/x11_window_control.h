#pragma once
// Other apps' top-level windows on the X11 display, by the processes that own them (_NET_WM_PID):
// asking them to close as their close button would (WM_DELETE_WINDOW), asking the window manager
// to bring one to the front (_NET_ACTIVE_WINDOW), and turning the display off (DPMS). Made by
// the desktop module; each object is its own connection, used by one thread at a time.
#include <memory>
#include <vector>

namespace brindlet {

class X11WindowControl {
 public:
  virtual ~X11WindowControl() = default;
  // Sends WM_DELETE_WINDOW to every top-level window of these processes that takes it; false
  // when none does.
  virtual bool close(const std::vector<int>& pids) = 0;
  // Asks the window manager to activate the first top-level window of these processes; false
  // when they have none.
  virtual bool activate(const std::vector<int>& pids) = 0;
  // Turns the display off through DPMS; false when the display server can't.
  virtual bool displayOff() = 0;
};

// A connection to $DISPLAY; nothing without a display or the desktop module.
std::unique_ptr<X11WindowControl> openX11WindowControl();

}  // namespace brindlet

// The module's entry: a control on $DISPLAY owned by the caller, or null without a display.
extern "C" brindlet::X11WindowControl* brindlet_x11_window_control();
