/*
 * Drives location code from the test through two channels: handlers, posted to the executors they
 * were registered with, and one-shot lookups, which suspend until settle() releases them. Updates
 * have a single receiver, while availability handlers add up. The counters tell how often updates
 * were started or stopped and how often a fix was looked up.
 */
#pragma once
// A location service the test drives: the accuracy it makes available, its availability
// changes, the fixes it hands to the updates, and the answer of one-shot lookups.
#include <asio/any_io_executor.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ports/location_service.h"

namespace brindlet::testing {

struct FakeLocation : LocationService {
  asio::awaitable<std::optional<int>> availableAccuracy() override { co_return accuracy; }
  void watchAvailability(asio::any_io_executor executor, std::function<void()> handler) override {
    availability.emplace_back(std::move(executor), std::move(handler));
  }
  void startUpdates(asio::any_io_executor executor,
                    std::function<void(LocationFix)> handler) override {
    ++starts;
    // A second start replaces the earlier receiver without counting as a stop.
    updates = {std::move(executor), std::move(handler)};
  }
  void stopUpdates() override {
    ++stops;
    updates = {};
  }
  // Waits until answer() is called.
  asio::awaitable<std::optional<LocationFix>> currentFix() override {
    ++lookups;
    const auto executor = co_await asio::this_coro::executor;
    // The expiry lies at the end of time, so only a cancel from settle() ends the wait.
    asio::steady_timer wait(executor, asio::steady_timer::time_point::max());
    pending.push_back(&wait);
    // as_tuple hands the cancellation back as a value. Without it the cancel would be thrown here
    // as an exception and the answer not returned.
    co_await wait.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    co_return answer;
  }

  bool isUpdating() const { return static_cast<bool>(updates.second); }
  void move(LocationFix fix) {
    // The handler is copied into the posted work, so a fix sent before stopUpdates() is still
    // delivered after it.
    if (updates.second) asio::post(updates.first, [handler = updates.second, fix] { handler(fix); });
  }
  void availabilityChanged(std::optional<int> level) {
    // Set before the handlers are posted, so that one asking for the accuracy reads the new level.
    accuracy = level;
    for (const auto& [executor, handler] : availability) asio::post(executor, handler);
  }
  void settle(std::optional<LocationFix> fix) {
    answer = fix;
    // The list is emptied before the timers are cancelled, because each pointer refers to a timer
    // inside a lookup that is about to end. Every waiting lookup gets the same answer; one begun
    // later waits for the next call.
    for (asio::steady_timer* wait : std::exchange(pending, {})) wait->cancel();
  }

  std::optional<int> accuracy = 6;
  std::vector<std::pair<asio::any_io_executor, std::function<void()>>> availability;
  std::pair<asio::any_io_executor, std::function<void(LocationFix)>> updates;
  int starts = 0;
  int stops = 0;
  int lookups = 0;
  std::optional<LocationFix> answer;
  std::vector<asio::steady_timer*> pending;
};

}  // namespace brindlet::testing
