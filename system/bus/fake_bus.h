#pragma once
// An in-process stand-in for the session bus, for tests: everyone who holds the same FakeBus
// hears each other's posts, as connections to one bus do. The test scripts who owns which
// name and reads what was posted. Safe to use from any thread; its subscriptions must end
// before it does.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "bus/bus_delivery.h"

namespace brindlet {

class FakeBus final : public Bus {
 public:
  struct Posted {
    std::string name;
    std::string object;
    friend bool operator==(const Posted&, const Posted&) = default;
  };

  void post(std::string name, std::string object) override;
  BusSubscription observe(std::string name, Executor executor, PostedHandler handler) override;
  asio::awaitable<bool> nameHasOwner(std::string name) override;
  BusSubscription observeOwner(std::string name, Executor executor, OwnerHandler handler) override;
  asio::awaitable<void> flush() override;

  // Gives the name an owner or takes it away; observers hear of a change.
  void setOwner(const std::string& name, bool owned);
  // Everything posted so far, in order.
  std::vector<Posted> posted() const;
  // Makes every later flush fail with this sentence; an empty one makes them succeed again.
  void failFlushes(std::string sentence);

 private:
  template <class Delivery>
  BusSubscription keep(std::multimap<std::string, Delivery>& table, std::string name,
                       Delivery delivery);

  mutable std::mutex mutex_;
  std::vector<Posted> posted_;
  std::set<std::string> owners_;
  std::multimap<std::string, detail::BusDelivery<std::string>> observers_;
  std::multimap<std::string, detail::BusDelivery<bool>> ownerObservers_;
  std::string flushFailure_;
};

}  // namespace brindlet
