/*
 * Supplies the default account name lookup, a coroutine that finishes with nothing and leaves the
 * key and fetch unused.
 */
#include "payments/payment_api.h"

namespace brindlet {

namespace {

asio::awaitable<std::optional<std::string>> noName() { co_return std::nullopt; }

}  // namespace

asio::awaitable<std::optional<std::string>> PaymentAPI::accountName(std::string, bool,
                                                                    PaymentFetch) const {
  return noName();
}

}  // namespace brindlet
