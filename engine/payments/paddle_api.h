#pragma once
// Paddle: live and sandbox API keys, and the account's notification events.
#include <array>
#include <string_view>

#include "payments/payment_api.h"

namespace brindlet {

class PaddleAPI final : public PaymentAPI {
 public:
  // The event types a poll asks for, in this order.
  static constexpr std::array<std::string_view, 6> types = {
      "transaction.completed", "transaction.payment_failed", "adjustment.created",
      "subscription.created",  "subscription.canceled",      "payout.paid"};

  PaymentProvider provider() const override { return PaymentProvider::paddle; }
  std::chrono::seconds interval() const override { return std::chrono::seconds(60); }
  const KeyAdvice& keyAdvice() const override;
  std::optional<bool> isTestKey(std::string_view key) const override;
  std::optional<bool> recognises(std::string_view key) const override;
  // Up to five pages of 200 events from the cursor's `since` less its overlap, on the sandbox
  // host in test mode. A next page is followed only on the poll's own host.
  asio::awaitable<PaymentPoll> poll(std::string key, bool testMode, PaymentCursor cursor,
                                    Timestamp now, PaymentFetch fetch) const override;
};

}  // namespace brindlet
