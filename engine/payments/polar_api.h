#pragma once
// Polar: organization access tokens, and six lists read from one cutoff (orders, failed
// payments, refunds, disputes, subscriptions started and canceled).
#include "payments/payment_api.h"

namespace brindlet {

class PolarAPI final : public PaymentAPI {
 public:
  PaymentProvider provider() const override { return PaymentProvider::polar; }
  std::chrono::seconds interval() const override { return std::chrono::seconds(120); }
  const KeyAdvice& keyAdvice() const override;
  // A token's form says nothing: the person's sandbox switch decides.
  std::optional<bool> isTestKey(std::string_view) const override { return std::nullopt; }
  std::optional<bool> recognises(std::string_view key) const override;
  // The first page of each list, on the sandbox host in test mode; any failure drops the poll.
  asio::awaitable<PaymentPoll> poll(std::string key, bool testMode, PaymentCursor cursor,
                                    Timestamp now, PaymentFetch fetch) const override;
};

}  // namespace brindlet
