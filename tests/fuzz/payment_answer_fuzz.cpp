// Providers' answers: every adapter polls against a fake provider that answers each request
// with the input, and either hands back a poll or fails with a PaymentError.
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "payments/payment_api.h"
#include "payments/payment_apis.h"
#include "payments/payment_error.h"

namespace {

// A provider that answers every request with the same body.
asio::awaitable<brindlet::PaymentResponse> answerWith(std::string body, brindlet::PaymentRequest) {
  co_return brindlet::PaymentResponse::json(200, body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const std::string body(reinterpret_cast<const char*>(data), size);
  const PaymentFetch fetch = [body](PaymentRequest request) { return answerWith(body, std::move(request)); };
  const Timestamp now = Timestamp(std::chrono::seconds(1'800'000'000));
  for (const PaymentAPI* api : PaymentAPIs::all()) {
    asio::io_context context;
    PaymentCursor cursor{now - std::chrono::hours(1), {"seen"}, true};
    asio::co_spawn(context, api->poll("key", false, cursor, now, fetch), [](std::exception_ptr error, PaymentPoll) {
      if (!error) return;
      try {
        std::rethrow_exception(error);
      } catch (const PaymentError&) {
      } catch (...) {
        std::abort();
      }
    });
    context.run();
  }
  return 0;
}
