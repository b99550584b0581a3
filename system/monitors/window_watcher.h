#pragma once
// Reports a "window" event whenever the window in front changes: another app, another window,
// or a new title. Polls once a second while switched on; the first reading after switching on
// only sets the baseline. Runs on its owner's strand.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/time.h"
#include "monitors/ticker.h"
#include "ports/accessibility_permission.h"
#include "ports/front_window.h"
#include "model/run_record.h"

namespace brindlet {

class WindowWatcher {
 public:
  WindowWatcher(asio::any_io_executor executor, std::shared_ptr<FrontWindow> frontWindow,
                std::shared_ptr<AccessibilityPermission> accessibility,
                std::function<Timestamp()> now, std::function<void(TriggerEvent)> emit);

  void configure(bool active);
  bool isWatching() const { return ticker_.isRunning(); }

  // One reading: without the accessibility permission, or without a window in front, nothing
  // happens and the baseline stays.
  asio::awaitable<void> check();

 private:
  std::shared_ptr<FrontWindow> frontWindow_;
  std::shared_ptr<AccessibilityPermission> accessibility_;
  std::function<Timestamp()> now_;
  std::function<void(TriggerEvent)> emit_;
  Ticker ticker_;
  std::optional<std::string> last_;  // "<pid>|<title>" of the window last seen
};

}  // namespace brindlet
