#pragma once
// Creem: API keys (test keys by their own prefix), and its transactions and subscriptions,
// partly by date and partly by status.
#include "payments/payment_api.h"

namespace brindlet {

class CreemAPI final : public PaymentAPI {
 public:
  PaymentProvider provider() const override { return PaymentProvider::creem; }
  std::chrono::seconds interval() const override { return std::chrono::seconds(300); }
  const KeyAdvice& keyAdvice() const override;
  std::optional<bool> isTestKey(std::string_view key) const override;
  std::optional<bool> recognises(std::string_view key) const override;
  // Seven lists on the test host in test mode: recent transactions and subscriptions from the
  // cursor's cutoff, and refunds, charge-backs and cancellations by status, which are reported
  // once through the cursor's seen ids.
  asio::awaitable<PaymentPoll> poll(std::string key, bool testMode, PaymentCursor cursor,
                                    Timestamp now, PaymentFetch fetch) const override;
};

}  // namespace brindlet
