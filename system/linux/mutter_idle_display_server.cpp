/*
 * Passes the display questions to the wrapped X11 server, except for the idle time, which it first
 * asks of the compositor over the bus and takes from X11 only when no number comes back.
 */
#include "linux/mutter_idle_display_server.h"

#include <chrono>
#include <exception>

namespace brindlet {

namespace {

constexpr const char* idleMonitor = "org.gnome.Mutter.IdleMonitor";
constexpr const char* coreMonitor = "/org/gnome/Mutter/IdleMonitor/Core";
// The compositor answers at once or not at all; the poll comes again soon.
constexpr std::chrono::milliseconds patience{1000};

}  // namespace

asio::awaitable<std::optional<ActiveWindow>> MutterIdleDisplayServer::activeWindow() {
  return x11_->activeWindow();
}

asio::awaitable<std::optional<int>> MutterIdleDisplayServer::monitorCount() {
  return x11_->monitorCount();
}

void MutterIdleDisplayServer::watch(asio::any_io_executor executor,
                                    std::function<void(DisplayChange)> handler) {
  x11_->watch(std::move(executor), std::move(handler));
}

asio::awaitable<std::optional<double>> MutterIdleDisplayServer::idleSeconds() {
  const std::optional<double> seconds = co_await mutterIdleSeconds();
  // The optional is tested, not the number: an idle time of 0 is an answer too and doesn't fall
  // through to X11.
  if (seconds) co_return seconds;
  co_return co_await x11_->idleSeconds();
}

asio::awaitable<std::optional<double>> MutterIdleDisplayServer::mutterIdleSeconds() {
  if (!bus_) co_return std::nullopt;
  try {
    auto ask = bus_->call(idleMonitor, coreMonitor, idleMonitor, "GetIdletime", {}, patience);
    const BusValue::List reply = co_await std::move(ask);
    // Milliseconds, as an unsigned 64-bit number.
    if (reply.empty() || !reply.front().integer()) co_return std::nullopt;
    // A reply of 2500 gives 2.5; dividing by 1000.0 keeps the fraction.
    co_return static_cast<double>(*reply.front().integer()) / 1000.0;
  } catch (const std::exception&) {
    // A failed or timed-out call counts as no answer, so idleSeconds() goes on to X11.
    co_return std::nullopt;
  }
}

}  // namespace brindlet
