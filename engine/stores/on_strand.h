#pragma once
// The serialised services of the stores: work that touches a service's state runs on the
// service's strand, one operation at a time, and its result goes back to the awaiting caller on
// the caller's own executor.
#include <type_traits>

#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

namespace brindlet {

// Runs work() on strand as one uninterrupted operation and gives its result (or exception).
//
// Services return this from plain member functions rather than awaiting it in a coroutine:
// g++ 12 destroys a lambda that is a temporary inside a co_await expression twice.
template <class Strand, class Work>
asio::awaitable<std::invoke_result_t<Work&>> onStrand(const Strand& strand, Work work) {
  using Result = std::invoke_result_t<Work&>;
  return asio::co_spawn(
      strand, [work = std::move(work)]() mutable -> asio::awaitable<Result> { co_return work(); },
      asio::use_awaitable);
}

}  // namespace brindlet
