#include "linux/x11_display_server.h"

#include <asio/post.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <utility>
#include <vector>

namespace brindlet {

struct X11DisplayServer::Events {
  Events(asio::any_io_executor executor, int fd) : descriptor(std::move(executor), fd) {}
  ~Events() { descriptor.release(); }  // the session owns the connection's descriptor

  asio::posix::stream_descriptor descriptor;
  std::vector<std::pair<asio::any_io_executor, std::function<void(DisplayChange)>>> handlers;
};

X11DisplayServer::~X11DisplayServer() {
  if (!events_) return;
  std::error_code ignored;
  events_->descriptor.cancel(ignored);
}

X11Session* X11DisplayServer::session() {
  if (!opened_) {
    opened_ = true;
    session_ = openX11Session();
  }
  return session_.get();
}

void X11DisplayServer::dispatch() {
  if (!events_ || !session_) return;
  const X11Session::Changes changes = session_->takeChanges();
  for (const auto& [executor, handler] : events_->handlers) {
    if (changes.activeWindow) asio::post(executor, [h = handler] { h(DisplayChange::activeWindow); });
    if (changes.monitors) asio::post(executor, [h = handler] { h(DisplayChange::monitors); });
  }
}

asio::awaitable<std::optional<ActiveWindow>> X11DisplayServer::activeWindow() {
  X11Session* x11 = session();
  if (x11 == nullptr) co_return std::nullopt;
  std::optional<X11Window> window = x11->activeWindow();
  dispatch();
  if (!window) co_return std::nullopt;
  co_return ActiveWindow{window->pid, std::move(window->title), std::move(window->appClass)};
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

void X11DisplayServer::watch(asio::any_io_executor executor,
                             std::function<void(DisplayChange)> handler) {
  X11Session* x11 = session();
  if (x11 == nullptr) return;
  if (!events_) {
    events_ = std::make_shared<Events>(executor, x11->fd());
    waitForEvents();
  }
  events_->handlers.emplace_back(std::move(executor), std::move(handler));
}

void X11DisplayServer::waitForEvents() {
  // The wait ends with operation_aborted when this object goes; the weak pointer then expired.
  events_->descriptor.async_wait(
      asio::posix::stream_descriptor::wait_read,
      [this, weak = std::weak_ptr<Events>(events_)](std::error_code error) {
        if (error || weak.expired()) return;
        dispatch();
        waitForEvents();
      });
}

}  // namespace brindlet
