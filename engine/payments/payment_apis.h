#pragma once
// The provider adapters, one per provider, and what the account settings need of them before
// an account exists: the provider a pasted key belongs to, and trying a key once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "payments/payment_api.h"

namespace brindlet::PaymentAPIs {

// Stripe, Paddle, Polar, Creem, Dodo Payments: the order of allPaymentProviders.
const std::vector<const PaymentAPI*>& all();
const PaymentAPI& api(PaymentProvider provider);

// The first adapter, in the order of all(), that recognises the key trimmed of white space;
// nothing when none does (the person's choice of provider stands).
std::optional<PaymentProvider> provider(std::string_view key);

// Polls once with the trimmed key and a fresh cursor, and forgets the result: any error of the
// poll is the answer. The key's form is not compared with the provider.
asio::awaitable<void> check(PaymentProvider provider, std::string key, bool testMode, Timestamp now,
                            PaymentFetch fetch);

}  // namespace brindlet::PaymentAPIs
