#pragma once
// Runs one coroutine on a test's io_context until the context has no more work, and gives
// the coroutine's result or rethrows its error.
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace brindlet::testing {

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
asio::awaitable<void> storeResult(asio::awaitable<T> coroutine,
                                  std::shared_ptr<std::optional<Stored<T>>> result) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(coroutine);
    result->emplace();
  } else {
    T value = co_await std::move(coroutine);
    result->emplace(std::move(value));
  }
}

}  // namespace detail

template <class T>
T runCoroutine(asio::io_context& context, asio::awaitable<T> coroutine) {
  auto result = std::make_shared<std::optional<detail::Stored<T>>>();
  std::exception_ptr error;
  asio::co_spawn(context, detail::storeResult(std::move(coroutine), result),
                 [&error](std::exception_ptr e) { error = e; });
  context.restart();
  context.run();
  if (error) std::rethrow_exception(error);
  if (!result->has_value()) throw std::logic_error("the coroutine did not finish");
  if constexpr (!std::is_void_v<T>) return std::move(**result);
}

}  // namespace brindlet::testing
