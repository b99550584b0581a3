#pragma once
// Serialised services: a service whose state is touched only on its own strand, one operation
// at a time. Its public operations hop onto the strand with onStrand() and hand the result back
// to the awaiting caller on the caller's own executor; every member that touches the state
// checks that it runs there (assertOnStrand). The service is owned through std::shared_ptr and
// each operation keeps it alive until the operation ends.
#include <cassert>
#include <memory>
#include <type_traits>
#include <utility>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>

namespace brindlet {

class SerialService {
 public:
  using Strand = asio::strand<asio::any_io_executor>;

  explicit SerialService(asio::any_io_executor executor) : strand_(asio::make_strand(std::move(executor))) {}

  const Strand& strand() const { return strand_; }
  // Stops a debug build when a member that owns the state runs off the service's strand.
  void assertOnStrand() const { assert(strand_.running_in_this_thread()); }

 private:
  Strand strand_;
};

namespace detail {

template <class T>
struct IsAwaitable : std::false_type {};
template <class T>
struct IsAwaitable<asio::awaitable<T>> : std::true_type {};

}  // namespace detail

// Carries out work(service) on the service's strand as one operation, keeping the service
// alive meanwhile, and gives its result or rethrows its error. `work` gives a value, or an
// awaitable that is awaited on the strand (it may give the strand up while it waits).
//
// Not a coroutine itself: callers return it from plain member functions, so that no closure is
// a temporary inside a co_await expression (g++ 12 destroys those twice).
template <class Service, class Work>
auto onStrand(std::shared_ptr<Service> service, Work work) {
  using Result = std::invoke_result_t<Work&, Service&>;
  const SerialService::Strand strand = service->strand();
  if constexpr (detail::IsAwaitable<Result>::value) {
    return asio::co_spawn(
        strand,
        [service = std::move(service), work = std::move(work)]() mutable -> Result {
          co_return co_await work(*service);
        },
        asio::use_awaitable);
  } else {
    return asio::co_spawn(
        strand,
        [service = std::move(service), work = std::move(work)]() mutable -> asio::awaitable<Result> {
          co_return work(*service);
        },
        asio::use_awaitable);
  }
}

}  // namespace brindlet
