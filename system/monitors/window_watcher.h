#pragma once
// Reports a "window" event whenever the window in front changes: another app, another window,
// or a new title. With a display server, reads the window when it says the active window or its
// title changed, and needs no accessibility permission; without one, polls once a second while
// switched on and the permission is granted. The first reading after switching on only sets the
// baseline. Runs on its owner's strand.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/time.h"
#include "monitors/ticker.h"
#include "ports/accessibility_permission.h"
#include "ports/display_server.h"
#include "ports/front_window.h"
#include "model/run_record.h"

namespace brindlet {

class WindowWatcher {
 public:
  // `display` may be null.
  WindowWatcher(asio::any_io_executor executor, std::shared_ptr<FrontWindow> frontWindow,
                std::shared_ptr<DisplayServer> display, std::shared_ptr<AccessibilityPermission> accessibility,
                std::function<Timestamp()> now, std::function<void(TriggerEvent)> emit);

  ~WindowWatcher();
  WindowWatcher(const WindowWatcher&) = delete;
  WindowWatcher& operator=(const WindowWatcher&) = delete;

  void configure(bool active);
  bool isWatching() const { return *listening_ || ticker_.isRunning(); }

  // One reading: without a window in front, or polling without the accessibility permission,
  // nothing happens and the baseline stays.
  asio::awaitable<void> check();

 private:
  asio::any_io_executor executor_;
  std::shared_ptr<FrontWindow> frontWindow_;
  std::shared_ptr<DisplayServer> display_;
  bool subscribed_ = false;
  // Whether the display's changes are read; shared with the display's handler, which may
  // outlive this watcher.
  std::shared_ptr<bool> listening_ = std::make_shared<bool>(false);
  std::shared_ptr<AccessibilityPermission> accessibility_;
  std::function<Timestamp()> now_;
  std::function<void(TriggerEvent)> emit_;
  Ticker ticker_;
  std::optional<std::string> last_;  // "<pid>|<title>" of the window last seen
};

}  // namespace brindlet
