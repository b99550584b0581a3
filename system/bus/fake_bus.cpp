/*
 * Keeps posts, name owners and two observer tables in memory under one mutex. Posting or changing
 * an owner looks up the observers of that name and hands each a delivery, which only queues the
 * handler on the observer's executor. Handlers therefore run outside the mutex and may call back
 * into the bus.
 */
#include "bus/fake_bus.h"

#include <utility>

#include "base/brindlet_error.h"

namespace brindlet {

void FakeBus::post(std::string name, std::string object) {
  std::lock_guard lock(mutex_);
  posted_.push_back({name, object});
  const auto [first, last] = observers_.equal_range(name);
  for (auto it = first; it != last; ++it) it->second(object);
}

// The table and the subscription hold copies of one delivery that share their state, so stopping
// the subscription's copy silences the table's as well.
template <class Delivery>
BusSubscription FakeBus::keep(std::multimap<std::string, Delivery>& table, std::string name,
                              Delivery delivery) {
  std::lock_guard lock(mutex_);
  const auto entry = table.emplace(std::move(name), delivery);
  return BusSubscription([this, &table, entry, delivery] {
    // Stopping comes first so that deliveries already queued are skipped too; erasing the entry
    // only prevents new ones. The multimap iterator stays valid while other entries come and go.
    delivery.stop();
    std::lock_guard lock(mutex_);
    table.erase(entry);
  });
}

BusSubscription FakeBus::observe(std::string name, Executor executor, PostedHandler handler) {
  return keep(observers_, std::move(name),
              detail::BusDelivery<std::string>(std::move(executor), std::move(handler)));
}

BusSubscription FakeBus::observeOwner(std::string name, Executor executor, OwnerHandler handler) {
  return keep(ownerObservers_, std::move(name),
              detail::BusDelivery<bool>(std::move(executor), std::move(handler)));
}

asio::awaitable<bool> FakeBus::nameHasOwner(std::string name) {
  bool owned = false;
  {
    std::lock_guard lock(mutex_);
    owned = owners_.contains(name);
  }
  co_return owned;
}

asio::awaitable<void> FakeBus::flush() {
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    failure = flushFailure_;
  }
  if (!failure.empty()) throw BrindletError::message(std::move(failure));
  co_return;
}

void FakeBus::setOwner(const std::string& name, bool owned) {
  std::lock_guard lock(mutex_);
  // Both branches say whether the set really changed. Giving a name an owner twice makes the
  // second insert report false, so observers hear of it once.
  const bool changed = owned ? owners_.insert(name).second : owners_.erase(name) > 0;
  if (!changed) return;
  const auto [first, last] = ownerObservers_.equal_range(name);
  for (auto it = first; it != last; ++it) it->second(owned);
}

std::vector<FakeBus::Posted> FakeBus::posted() const {
  std::lock_guard lock(mutex_);
  return posted_;
}

void FakeBus::failFlushes(std::string sentence) {
  std::lock_guard lock(mutex_);
  flushFailure_ = std::move(sentence);
}

}  // namespace brindlet
