#pragma once
// Awaiting work that must run on a bus connection's strand: the bus backends start sd-bus
// operations there and hand the result back to the awaiting coroutine on its own executor.
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/use_awaitable.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "bus/sd_bus_connection.h"

namespace brindlet::detail {

template <class T>
using Finish = std::function<void(std::exception_ptr, T)>;

// Runs start(finish) on the connection's strand and awaits the value that finish hands over
// there; the awaiting coroutine resumes on its own executor.
template <class T, class Start>
asio::awaitable<T> onConnection(SdBusConnection::Strand strand, Start start) {
  auto initiate = [strand, start = std::move(start)](auto handler) mutable {
    auto held = std::make_shared<decltype(handler)>(std::move(handler));
    auto home = asio::prefer(asio::get_associated_executor(*held),
                             asio::execution::outstanding_work.tracked);
    asio::post(strand, [start = std::move(start), held, home]() mutable {
      start(Finish<T>([held, home](std::exception_ptr error, T value) {
        asio::post(home, [held, error, value = std::move(value)]() mutable {
          std::move(*held)(error, std::move(value));
        });
      }));
    });
  };
  co_return co_await asio::async_initiate<const asio::use_awaitable_t<>&,
                                          void(std::exception_ptr, T)>(std::move(initiate),
                                                                       asio::use_awaitable);
}

}  // namespace brindlet::detail
