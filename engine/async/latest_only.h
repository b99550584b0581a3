#pragma once
// A callback that hands its arguments on to `deliver` on an executor, newest only: arguments
// given while earlier ones still wait to be delivered replace them, so a burst of calls while
// the executor is busy becomes one delivery of the last state, and the superseded arguments
// are let go at once instead of each waiting in the executor's queue. May be called from any
// thread; `deliver` runs on the executor.
#include <asio/any_io_executor.hpp>
#include <asio/post.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace brindlet {

template <class... Args>
std::function<void(Args...)> latestOnly(asio::any_io_executor executor,
                                        std::type_identity_t<std::function<void(Args...)>> deliver) {
  using Arguments = std::tuple<std::decay_t<Args>...>;
  struct Slot {
    std::mutex mutex;
    std::optional<Arguments> waiting;
  };
  auto slot = std::make_shared<Slot>();
  auto handOver = [slot, deliver = std::move(deliver)] {
    std::optional<Arguments> taken;
    {
      std::lock_guard lock(slot->mutex);
      taken.swap(slot->waiting);
    }
    if (taken) std::apply(deliver, std::move(*taken));
  };
  return [executor = std::move(executor), slot, handOver = std::move(handOver)](Args... args) {
    std::optional<Arguments> superseded;
    bool due = false;
    {
      std::lock_guard lock(slot->mutex);
      due = !slot->waiting;
      superseded.swap(slot->waiting);
      slot->waiting.emplace(std::move(args)...);
    }
    if (due) asio::post(executor, handOver);
  };
}

}  // namespace brindlet
