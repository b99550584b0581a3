#pragma once
// The display server: the active window, the monitors and the time since the last input.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brindlet {

struct ActiveWindow {
  int pid = 0;          // the owning process; 0 when the window does not say
  std::string title;    // empty when it has none
  std::string appClass; // the class the window gives its app (WM_CLASS); may be empty
  std::string instance{};  // the instance name of WM_CLASS; may be empty
  bool desktop = false;    // the desktop's own window (its background, the window manager's), no app's

  friend bool operator==(const ActiveWindow&, const ActiveWindow&) = default;
};

// Another window became active, the monitors changed, the window manager's list of windows
// changed, or the title of the active window last read changed.
enum class DisplayChange { activeWindow, monitors, clientList, windowTitle };

class DisplayServer {
 public:
  virtual ~DisplayServer() = default;
  // The window that has the input focus; nothing without a display or a focused window.
  virtual asio::awaitable<std::optional<ActiveWindow>> activeWindow() = 0;
  // The number of monitors in use; nothing without a display.
  virtual asio::awaitable<std::optional<int>> monitorCount() = 0;
  // Seconds since the last keyboard or pointer input; nothing when the server can't say.
  virtual asio::awaitable<std::optional<double>> idleSeconds() = 0;
  // The windows the window manager lists, oldest first, without their titles; none where it
  // keeps no list.
  virtual asio::awaitable<std::vector<ActiveWindow>> clientWindows() { co_return std::vector<ActiveWindow>{}; }
  // Calls handler on executor with each change.
  virtual void watch(asio::any_io_executor executor, std::function<void(DisplayChange)> handler) = 0;
};

}  // namespace brindlet
