/*
 * Changes reach check() by one of two routes: display server notices, each spawning a reading, or
 * a one-second ticker when there is no display. Both compare the window's identity with the last
 * one seen and emit only on a difference. The shared listening flag guards the display route,
 * because its subscription stays in place when watching is switched off.
 */
#include "monitors/window_watcher.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <chrono>
#include <utility>

namespace brindlet {

namespace {

// A reading, unless the watcher stopped listening (or went) since it was asked for.
asio::awaitable<void> checkWhileListening(WindowWatcher* watcher, std::shared_ptr<bool> listening) {
  if (*listening) co_await watcher->check();
}

}  // namespace

WindowWatcher::WindowWatcher(asio::any_io_executor executor,
                             std::shared_ptr<FrontWindow> frontWindow,
                             std::shared_ptr<DisplayServer> display,
                             std::shared_ptr<AccessibilityPermission> accessibility,
                             std::function<Timestamp()> now,
                             std::function<void(TriggerEvent)> emit)
    : executor_(executor),
      frontWindow_(std::move(frontWindow)),
      display_(std::move(display)),
      accessibility_(std::move(accessibility)),
      now_(std::move(now)),
      emit_(std::move(emit)),
      ticker_(std::move(executor)) {}

WindowWatcher::~WindowWatcher() { *listening_ = false; }

void WindowWatcher::configure(bool active) {
  if (!active) {
    ticker_.stop();
    *listening_ = false;
    // Forgetting the baseline keeps a window change made while switched off from being reported at
    // the next switch-on.
    last_.reset();
    return;
  }
  if (isWatching()) return;
  if (!display_) {
    ticker_.start(std::chrono::seconds(1), [this] { return check(); });
    return;
  }
  *listening_ = true;
  // Subscribes once in the watcher's life: switching off only lowers the flag, and a second
  // subscription would read every change twice.
  if (!subscribed_) {
    subscribed_ = true;
    // The flag goes false before this watcher does, so the handler never reaches a gone one.
    display_->watch(executor_, [this, listening = listening_](DisplayChange change) {
      if (change == DisplayChange::activeWindow || change == DisplayChange::windowTitle) {
        asio::co_spawn(executor_, checkWhileListening(this, listening), asio::detached);
      }
    });
  }
  // Takes the baseline right away; otherwise the first real change would only set it and go
  // unreported.
  asio::co_spawn(executor_, checkWhileListening(this, listening_), asio::detached);
}

asio::awaitable<void> WindowWatcher::check() {
  if (!display_) {
    // Awaited into a local: g++ 12 can miscompile a co_await inside a condition.
    const bool granted = co_await accessibility_->isGranted();
    if (!granted) co_return;
  }
  const std::optional<WindowOfApp> window = co_await frontWindow_->read();
  if (!window) co_return;
  // Going from "412|Inbox" to "412|Drafts" emits an event, and reading "412|Drafts" again doesn't.
  // Two windows of one process with the same title count as the same window.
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
