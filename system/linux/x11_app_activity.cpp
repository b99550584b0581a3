#include "linux/x11_app_activity.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <optional>
#include <utility>

#include "linux/window_app.h"

namespace brindlet {

struct X11AppActivity::State {
  std::function<void(AppEvent)> handler;
  std::optional<HostApp::App> front;  // the app in front, as last seen
};

namespace {

// Reads the active window; with `report`, tells of a move to another app.
asio::awaitable<void> readFront(std::shared_ptr<DisplayServer> display,
                                std::weak_ptr<X11AppActivity::State> weak, bool report) {
  const std::optional<ActiveWindow> window = co_await display->activeWindow();
  auto state = weak.lock();
  if (!state || !window) co_return;
  const HostApp::App now = appOfWindow(*window);
  if (now.name.empty() && now.desktopID.empty()) co_return;  // an app we can't name
  if (state->front == now) co_return;
  if (report) {
    if (state->front) state->handler({"deactivated", state->front->name, state->front->desktopID});
    state->handler({"activated", now.name, now.desktopID});
  }
  state->front = now;
}

}  // namespace

void X11AppActivity::watch(asio::any_io_executor executor, std::function<void(AppEvent)> handler) {
  state_ = std::make_shared<State>(State{std::move(handler), std::nullopt});
  asio::co_spawn(executor, readFront(display_, state_, false), asio::detached);
  // The display keeps the handler: holding the display weakly leaves no cycle.
  display_->watch(executor, [weakDisplay = std::weak_ptr<DisplayServer>(display_),
                             weak = std::weak_ptr<State>(state_), executor](DisplayChange change) {
    auto display = weakDisplay.lock();
    if (!display || change != DisplayChange::activeWindow) return;
    asio::co_spawn(executor, readFront(std::move(display), weak, true), asio::detached);
  });
}

}  // namespace brindlet
