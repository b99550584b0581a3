#include "monitors/window_watcher.h"

#include <chrono>
#include <utility>

namespace brindlet {

WindowWatcher::WindowWatcher(asio::any_io_executor executor,
                             std::shared_ptr<FrontWindow> frontWindow,
                             std::shared_ptr<AccessibilityPermission> accessibility,
                             std::function<Timestamp()> now,
                             std::function<void(TriggerEvent)> emit)
    : frontWindow_(std::move(frontWindow)),
      accessibility_(std::move(accessibility)),
      now_(std::move(now)),
      emit_(std::move(emit)),
      ticker_(std::move(executor)) {}

void WindowWatcher::configure(bool active) {
  if (!active) {
    ticker_.stop();
    last_.reset();
    return;
  }
  if (ticker_.isRunning()) return;
  ticker_.start(std::chrono::seconds(1), [this] { return check(); });
}

asio::awaitable<void> WindowWatcher::check() {
  if (!co_await accessibility_->isGranted()) co_return;
  const std::optional<WindowOfApp> window = co_await frontWindow_->read();
  if (!window) co_return;
  std::string identity = std::to_string(window->pid) + "|" + window->title;
  if (last_ && *last_ != identity) {
    emit_(TriggerEvent(
        "window",
        {{"title", window->title}, {"appName", window->appName}, {"bundleID", window->bundleID}},
        now_()));
  }
  last_ = std::move(identity);
}

}  // namespace brindlet
