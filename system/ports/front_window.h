#pragma once
// The window in front and the app it belongs to.
#include <asio/awaitable.hpp>
#include <optional>
#include <string>

namespace brindlet {

struct WindowOfApp {
  int pid = 0;           // the app's process
  std::string title;     // empty when the window has none
  std::string appName;   // empty when unknown
  std::string bundleID;  // the app's desktop entry id without ".desktop"; empty when unknown

  friend bool operator==(const WindowOfApp&, const WindowOfApp&) = default;
};

class FrontWindow {
 public:
  virtual ~FrontWindow() = default;
  // The focused window of the app in front; nothing when there is no such window or it can't
  // be read.
  virtual asio::awaitable<std::optional<WindowOfApp>> read() = 0;
};

}  // namespace brindlet
