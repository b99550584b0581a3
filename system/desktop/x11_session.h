#pragma once
// What the system monitors read from the X11 display: the active window, the monitors and the
// time since the last input, with the events that say when the first two change. Made by the
// desktop module; each session is its own connection to the display. Every call answers at once
// from the display server on the calling thread; one thread at a time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brindlet {

struct X11Window {
  int pid = 0;           // _NET_WM_PID; 0 when the window does not say
  std::string title;     // _NET_WM_NAME, else WM_NAME
  std::string appClass;  // the class part of WM_CLASS
  std::string instance;  // the instance part of WM_CLASS
  // The desktop's own window rather than an app's: of type _NET_WM_WINDOW_TYPE_DESKTOP (the
  // desktop's background, as xfdesktop draws it), or the window the window manager names as its
  // own (_NET_SUPPORTING_WM_CHECK), which openbox focuses when the desktop is clicked.
  bool desktop = false;
};

class X11Session {
 public:
  struct Changes {
    bool activeWindow = false;
    bool monitors = false;
    bool clientList = false;   // the window manager's list of client windows
    bool windowTitle = false;  // the title of the active window last read
  };

  virtual ~X11Session() = default;
  // The connection's descriptor: readable when the display server sent events.
  virtual int fd() const = 0;
  // Reads the events that arrived, also those read along with replies, and says what they
  // changed.
  virtual Changes takeChanges() = 0;
  // The root window's _NET_ACTIVE_WINDOW, else the top-level window holding the input focus;
  // its title changes, and its losing the focus (as an active window change), are reported from
  // then on, until another window is read.
  virtual std::optional<X11Window> activeWindow() = 0;
  // The window manager's client windows (_NET_CLIENT_LIST), oldest first; without the titles.
  virtual std::vector<X11Window> clientWindows() = 0;
  // The monitors RandR reports as active (1 without RandR).
  virtual int monitorCount() = 0;
  // Whether the display server has its input extension (XInput), through which typed text is
  // noticed.
  virtual bool hasInputExtension() = 0;
  // Whether a system tray (XEmbed) runs on the display: its manager owns the screen's
  // _NET_SYSTEM_TRAY_S<n> selection.
  virtual bool hasTrayManager() = 0;
  // Seconds since the last input, from the screen saver extension; nothing without it.
  virtual std::optional<double> idleSeconds() = 0;
};

// A session on $DISPLAY; nothing without a display or the desktop module.
std::unique_ptr<X11Session> openX11Session();

}  // namespace brindlet

// The module's entry: a session on $DISPLAY owned by the caller, or null without a display.
extern "C" brindlet::X11Session* brindlet_x11_session();
