#pragma once
// A bus client that connects the first time something asks for it, on the asking coroutine's
// executor, so that building the services costs no connection (nor loading libsystemd) until a
// step needs the bus. Safe to use from any thread.
#include <asio/awaitable.hpp>
#include <memory>
#include <mutex>

#include "bus/bus_client.h"

namespace brindlet {

class LazyBusClient {
 public:
  explicit LazyBusClient(SdBusConnection::Kind kind) : kind_(kind) {}

  // The connection, opened on first use. Throws BrindletError with one sentence when the bus
  // can't be reached; the next call tries again.
  asio::awaitable<std::shared_ptr<BusClient>> get();

 private:
  SdBusConnection::Kind kind_;
  std::mutex mutex_;
  std::shared_ptr<BusClient> client_;
};

}  // namespace brindlet
