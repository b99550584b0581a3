#pragma once
// The computer going to sleep and waking, and the screen locking and unlocking.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <string>

namespace brindlet {

class SessionEvents {
 public:
  virtual ~SessionEvents() = default;
  // Reports "sleep", "wake", "screenLocked" and "screenUnlocked" through handler, on executor,
  // for the life of this object. Without the services it needs it reports nothing.
  virtual void watch(asio::any_io_executor executor, std::function<void(std::string)> handler) = 0;
};

}  // namespace brindlet
