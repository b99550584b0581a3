#pragma once
// Moving and sizing other apps' top-level windows on the X11 display: an app's window, the
// monitors' usable areas, and placing a window's outer frame. Made by the desktop module; each
// object is its own connection to the display, used by one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brindlet {

class WindowPlacement {
 public:
  // In the root window's pixels, y downward.
  struct Frame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
  };
  struct Window {
    std::uint32_t id = 0;
    Frame frame;              // the outer frame, the window manager's decorations included
    bool fixedSize = false;   // its size hints fix its size (the smallest is the largest)
  };

  virtual ~WindowPlacement() = default;
  // The top-level window of one of these processes: the active window when it is theirs, else
  // the first top-level window whose _NET_WM_PID is one of them; nothing when there is none.
  virtual std::optional<Window> windowOf(const std::vector<int>& pids) = 0;
  // Each monitor's area, in RandR's order (the whole screen without RandR), cut to the work
  // area when a window manager sets one.
  virtual std::vector<Frame> screenAreas() = 0;
  // Asks the window manager to give the window this outer frame (_NET_MOVERESIZE_WINDOW), or
  // sets it directly when no window manager runs.
  virtual void place(std::uint32_t window, const Frame& frame) = 0;
};

// Placement on $DISPLAY; nothing without a display or the desktop module.
std::unique_ptr<WindowPlacement> openWindowPlacement();

}  // namespace brindlet

// The module's entry: placement on $DISPLAY owned by the caller, or null without a display.
extern "C" brindlet::WindowPlacement* brindlet_window_placement();
