#pragma once
// Dodo Payments: API keys, and its payments, refunds, disputes and subscriptions from one
// cutoff, with cancellations by status.
#include "payments/payment_api.h"

namespace brindlet {

class DodoAPI final : public PaymentAPI {
 public:
  PaymentProvider provider() const override { return PaymentProvider::dodo; }
  std::chrono::seconds interval() const override { return std::chrono::seconds(120); }
  const KeyAdvice& keyAdvice() const override;
  // Dodo Payments publishes no prefix that tells its keys, or their mode, apart: a key is
  // never recognised by its form, and the person's "Test key" switch decides the mode.
  std::optional<bool> isTestKey(std::string_view) const override { return std::nullopt; }
  std::optional<bool> recognises(std::string_view) const override { return false; }
  // Five lists on the test host in test mode; cancellations are reported once through the
  // cursor's seen ids. Any failure drops the poll.
  asio::awaitable<PaymentPoll> poll(std::string key, bool testMode, PaymentCursor cursor,
                                    Timestamp now, PaymentFetch fetch) const override;
};

}  // namespace brindlet
