#include "linux/x11_app_activity.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "linux/window_app.h"

namespace brindlet {

namespace {

// A window's process and class: what its app is known by.
using WindowKey = std::tuple<int, std::string, std::string>;

WindowKey keyOf(const ActiveWindow& window) { return {window.pid, window.appClass, window.instance}; }

// An app, by its desktop id, else by the class its windows give it.
std::string appKey(const HostApp::App& app) { return app.desktopID.empty() ? "class:" + app.name : app.desktopID; }

}  // namespace

struct X11AppActivity::State {
  std::function<void(AppEvent)> handler;
  std::optional<HostApp::App> front;  // the app in front, as last seen
  std::map<WindowKey, HostApp::App> known;        // the apps of the listed windows' identities
  std::optional<std::map<std::string, HostApp::App>> running;  // the apps with listed windows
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

// Reads the client list; once there is a baseline, tells of apps that came and went.
asio::awaitable<void> readClients(std::shared_ptr<DisplayServer> display,
                                  std::weak_ptr<X11AppActivity::State> weak) {
  const std::vector<ActiveWindow> windows = co_await display->clientWindows();
  auto state = weak.lock();
  if (!state) co_return;
  std::map<WindowKey, HostApp::App> known;
  std::map<std::string, HostApp::App> running;
  for (const ActiveWindow& window : windows) {
    const WindowKey key = keyOf(window);
    auto found = state->known.find(key);
    HostApp::App app = found != state->known.end() ? found->second : appOfWindow(window);
    known.emplace(key, app);
    if (app.name.empty() && app.desktopID.empty()) continue;
    running.emplace(appKey(app), std::move(app));
  }
  state->known = std::move(known);
  const std::optional<std::map<std::string, HostApp::App>> before = std::exchange(state->running, running);
  if (!before) co_return;
  for (const auto& [key, app] : *before) {
    if (!running.contains(key)) state->handler({"quit", app.name, app.desktopID});
  }
  for (const auto& [key, app] : running) {
    if (!before->contains(key)) state->handler({"launched", app.name, app.desktopID});
  }
}

}  // namespace

void X11AppActivity::watch(asio::any_io_executor executor, std::function<void(AppEvent)> handler) {
  state_ = std::make_shared<State>();
  state_->handler = std::move(handler);
  asio::co_spawn(executor, readFront(display_, state_, false), asio::detached);
  asio::co_spawn(executor, readClients(display_, state_), asio::detached);
  // The display keeps the handler: holding the display weakly leaves no cycle.
  display_->watch(executor, [weakDisplay = std::weak_ptr<DisplayServer>(display_),
                             weak = std::weak_ptr<State>(state_), executor](DisplayChange change) {
    auto display = weakDisplay.lock();
    if (!display) return;
    if (change == DisplayChange::activeWindow) {
      asio::co_spawn(executor, readFront(std::move(display), weak, true), asio::detached);
    } else if (change == DisplayChange::clientList) {
      asio::co_spawn(executor, readClients(std::move(display), weak), asio::detached);
    }
  });
}

}  // namespace brindlet
