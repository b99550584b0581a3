#pragma once
// Sleep and wake from logind's PrepareForSleep signal; the screen locking and unlocking from
// the LockedHint of this login session (XDG_SESSION_ID, else the session of this process).
#include <memory>
#include <vector>

#include "bus/bus_client.h"
#include "ports/session_events.h"

namespace brindlet {

class LogindSessionEvents final : public SessionEvents {
 public:
  // Without a system bus (null) it reports nothing.
  explicit LogindSessionEvents(std::shared_ptr<BusClient> systemBus)
      : bus_(std::move(systemBus)) {}

  void watch(asio::any_io_executor executor, std::function<void(std::string)> handler) override;

 private:
  std::shared_ptr<BusClient> bus_;
  std::shared_ptr<std::vector<BusSubscription>> subscriptions_ =
      std::make_shared<std::vector<BusSubscription>>();
};

}  // namespace brindlet
