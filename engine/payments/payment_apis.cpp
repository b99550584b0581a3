/*
 * Holds one shared instance of each adapter and answers from that list: by provider, by a key's
 * form, or by one trial poll.
 */
#include "payments/payment_apis.h"

#include <utility>

#include "payments/creem_api.h"
#include "payments/dodo_api.h"
#include "payments/paddle_api.h"
#include "payments/polar_api.h"
#include "payments/stripe_api.h"
#include "text/text.h"

namespace brindlet::PaymentAPIs {

namespace {

// The coroutine owns its key and fetch by value, so they last across suspensions. The adapter may
// be a bare pointer because it points to a static of all().
asio::awaitable<void> tryKey(const PaymentAPI* adapter, std::string key, bool testMode,
                             Timestamp now, PaymentFetch fetch) {
  PaymentCursor fresh = PaymentCursor::fresh(now);
  co_await adapter->poll(std::move(key), testMode, std::move(fresh), now, std::move(fetch));
}

}  // namespace

const std::vector<const PaymentAPI*>& all() {
  static const StripeAPI stripe;
  static const PaddleAPI paddle;
  static const PolarAPI polar;
  static const CreemAPI creem;
  static const DodoAPI dodo;
  static const std::vector<const PaymentAPI*> adapters{&stripe, &paddle, &polar, &creem, &dodo};
  return adapters;
}

const PaymentAPI& api(PaymentProvider provider) {
  for (const PaymentAPI* adapter : all()) {
    if (adapter->provider() == provider) return *adapter;
  }
  return *all().front();  // every provider has its adapter
}

std::optional<PaymentProvider> provider(std::string_view key) {
  const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(key);
  for (const PaymentAPI* adapter : all()) {
    // An adapter that answers nothing counts as one that answers false, and the search goes on.
    if (adapter->recognises(trimmed).value_or(false)) return adapter->provider();
  }
  return std::nullopt;
}

asio::awaitable<void> check(PaymentProvider provider, std::string key, bool testMode, Timestamp now,
                            PaymentFetch fetch) {
  // This function is no coroutine: its own parameters are gone once it returns, so the trimmed
  // copy is moved into tryKey's frame.
  std::string trimmed(text::trimmedWhitespaceAndNewlines(key));
  return tryKey(&api(provider), std::move(trimmed), testMode, now, std::move(fetch));
}

}  // namespace brindlet::PaymentAPIs
