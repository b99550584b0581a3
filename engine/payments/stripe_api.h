#pragma once
// Stripe: secret and restricted keys, the account's name, and its event list.
#include <array>
#include <string_view>

#include "payments/payment_api.h"

namespace brindlet {

class StripeAPI final : public PaymentAPI {
 public:
  // The event types a poll asks for, in this order.
  static constexpr std::array<std::string_view, 8> types = {
      "charge.succeeded", "charge.failed", "charge.refunded", "charge.dispute.created",
      "customer.subscription.created", "customer.subscription.deleted", "invoice.paid",
      "payout.paid"};

  PaymentProvider provider() const override { return PaymentProvider::stripe; }
  std::chrono::seconds interval() const override { return std::chrono::seconds(300); }
  const KeyAdvice& keyAdvice() const override;
  std::optional<bool> isTestKey(std::string_view key) const override;
  std::optional<bool> recognises(std::string_view key) const override;
  // The dashboard's display name, else the business profile's name.
  asio::awaitable<std::optional<std::string>> accountName(std::string key, bool testMode,
                                                          PaymentFetch fetch) const override;
  // Up to five pages of 100 events from the cursor's `since` less its overlap. Test mode plays
  // no part: one host serves both kinds of key.
  asio::awaitable<PaymentPoll> poll(std::string key, bool testMode, PaymentCursor cursor,
                                    Timestamp now, PaymentFetch fetch) const override;
};

}  // namespace brindlet
