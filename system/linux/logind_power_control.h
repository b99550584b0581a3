#pragma once
// The computer's power through logind (Suspend; a "sleep:idle" block inhibitor) and the
// desktop's screen saver (org.freedesktop.ScreenSaver.Inhibit), the display's through the
// function the owner hands in.
//
// Keeping awake holds one logind inhibitor (a file descriptor: the lock lasts while it is
// open) and one screen-saver cookie for the period. Starting, stopping and the period's end
// take turns: each lets go of the held locks and stores the new ones before the next begins,
// so at most one set is ever held and a stop always releases it. Safe to use from any thread.
#include <asio/awaitable.hpp>
#include <asio/steady_timer.hpp>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "async/one_shot.h"
#include "base/unique_fd.h"
#include "bus/lazy_bus_client.h"
#include "ports/power_control.h"

namespace brindlet {

class LogindPowerControl final : public PowerControl,
                                 public std::enable_shared_from_this<LogindPowerControl> {
 public:
  // Turns the display off; throws BrindletError when this desktop can't.
  using DisplayOff = std::function<void()>;

  static std::shared_ptr<LogindPowerControl> make(std::shared_ptr<LazyBusClient> system,
                                                  std::shared_ptr<LazyBusClient> session,
                                                  DisplayOff displayOff);

  asio::awaitable<void> suspend() override;
  asio::awaitable<void> displayOff() override;
  asio::awaitable<void> keepAwake(std::chrono::seconds period) override;
  asio::awaitable<void> stopKeepingAwake() override;

 private:
  // What one period holds.
  struct Hold {
    std::uint64_t number = 0;
    std::shared_ptr<UniqueFd> inhibitor{};
    std::optional<std::uint32_t> cookie{};
    std::shared_ptr<BusClient> session{};
    std::shared_ptr<asio::steady_timer> timer{};
  };

  // One operation at a time, across awaits: the next waits until the one before gives its
  // turn back.
  class Turn;
  asio::awaitable<Turn> takeTurn();
  void giveTurnBack();

  LogindPowerControl(std::shared_ptr<LazyBusClient> system, std::shared_ptr<LazyBusClient> session,
                     DisplayOff displayOff)
      : system_(std::move(system)), session_(std::move(session)), displayOff_(std::move(displayOff)) {}

  // With the turn taken.
  asio::awaitable<void> release();
  asio::awaitable<void> periodEnded(std::uint64_t number);

  std::shared_ptr<LazyBusClient> system_;
  std::shared_ptr<LazyBusClient> session_;
  DisplayOff displayOff_;

  std::mutex mutex_;  // guards the turns only
  bool busy_ = false;
  std::deque<OneShotCompleter<bool>> waiting_;

  std::optional<Hold> hold_;  // touched only with the turn taken
  std::uint64_t holds_ = 0;
};

}  // namespace brindlet
