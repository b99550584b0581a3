/*
 * Opens the client under a lock taken only after the co_await, so concurrent first callers share
 * one client.
 */
#include "bus/lazy_bus_client.h"

#include <asio/this_coro.hpp>

namespace brindlet {

asio::awaitable<std::shared_ptr<BusClient>> LazyBusClient::get() {
  const asio::any_io_executor executor = co_await asio::this_coro::executor;
  std::lock_guard lock(mutex_);
  if (!client_) client_ = BusClient::open(kind_, executor);
  co_return client_;
}

}  // namespace brindlet
