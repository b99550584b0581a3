/*
 * Answers window, monitor and idle questions from one X11 session and tells watchers of changes. A
 * reading can take in events along with its reply, after which the socket may not become readable
 * for them, so readings call dispatch just as the socket watch does.
 */
#include "linux/x11_display_server.h"

#include <asio/post.hpp>
#include <utility>
#include <vector>

namespace brindlet {

X11Session* X11DisplayServer::session() {
  if (!opened_) {
    // Set before opening, so a failed attempt isn't repeated.
    opened_ = true;
    session_ = openX11Session();
  }
  return session_.get();
}

void X11DisplayServer::dispatch() {
  // Until someone watches, changes are left untaken in the session.
  if (!events_ || !session_) return;
  const X11Session::Changes changes = session_->takeChanges();
  for (const auto& [executor, handler] : handlers_) {
    // Posted with a copy of the handler, so it runs after this loop and may itself call watch,
    // which grows handlers_.
    if (changes.activeWindow) asio::post(executor, [h = handler] { h(DisplayChange::activeWindow); });
    if (changes.monitors) asio::post(executor, [h = handler] { h(DisplayChange::monitors); });
    if (changes.clientList) asio::post(executor, [h = handler] { h(DisplayChange::clientList); });
    if (changes.windowTitle) asio::post(executor, [h = handler] { h(DisplayChange::windowTitle); });
  }
}

asio::awaitable<std::optional<ActiveWindow>> X11DisplayServer::activeWindow() {
  X11Session* x11 = session();
  if (x11 == nullptr) co_return std::nullopt;
  std::optional<X11Window> window = x11->activeWindow();
  // Comes before the check for a window, so changes are handed on even when none is active.
  dispatch();
  if (!window) co_return std::nullopt;
  co_return ActiveWindow{window->pid, std::move(window->title), std::move(window->appClass),
                         std::move(window->instance), window->desktop};
}

asio::awaitable<std::optional<int>> X11DisplayServer::monitorCount() {
  X11Session* x11 = session();
  if (x11 == nullptr) co_return std::nullopt;
  const int count = x11->monitorCount();
  dispatch();
  co_return count;
}

asio::awaitable<std::optional<double>> X11DisplayServer::idleSeconds() {
  X11Session* x11 = session();
  if (x11 == nullptr) co_return std::nullopt;
  const std::optional<double> seconds = x11->idleSeconds();
  dispatch();
  co_return seconds;
}

asio::awaitable<std::vector<ActiveWindow>> X11DisplayServer::clientWindows() {
  X11Session* x11 = session();
  std::vector<ActiveWindow> windows;
  if (x11 == nullptr) co_return windows;
  for (X11Window& window : x11->clientWindows()) {
    windows.push_back(ActiveWindow{window.pid, {}, std::move(window.appClass), std::move(window.instance), window.desktop});
  }
  dispatch();
  co_return windows;
}

void X11DisplayServer::watch(asio::any_io_executor executor,
                             std::function<void(DisplayChange)> handler) {
  X11Session* x11 = session();
  if (x11 == nullptr) return;
  // One socket watch, on the first watcher's executor, serves all watchers. As the last member
  // declared, it is destroyed before the session whose descriptor it borrows.
  if (!events_) events_ = std::make_unique<ReadableWatch>(executor, x11->fd(), [this] { dispatch(); });
  handlers_.emplace_back(std::move(executor), std::move(handler));
}

}  // namespace brindlet
