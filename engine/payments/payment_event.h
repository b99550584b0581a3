#pragma once
// One piece of activity a payment provider reported, and the values it hands to a macro.
#include <optional>
#include <string>

#include "base/time.h"
#include "model/value.h"
#include "payments/payment_account.h"
#include "payments/payment_kind.h"

namespace brindlet {

struct PaymentEventFields {
  // Stable from one poll to the next: the cursor knows events already reported by it alone.
  std::string id{};
  PaymentKind kind = PaymentKind::payment;
  // In major units of the currency; nothing when the provider gave none.
  std::optional<double> amount{};
  std::string currency{};  // ISO 4217
  std::string email{};     // empty when the provider gives none
  std::string customer{};  // the customer's name; empty when the provider gives none
  std::string product{};
  Timestamp date{};        // when it happened at the provider
  std::string link{};      // the object's address on the provider's site, or empty
  std::string note{};      // the reason of a failure, refund or dispute, or empty

  friend bool operator==(const PaymentEventFields&, const PaymentEventFields&) = default;
};

struct PaymentEvent : PaymentEventFields {
  // The currency is kept upper case ("gbp" becomes "GBP").
  explicit PaymentEvent(PaymentEventFields fields);

  // The 15 values a macro started by this event can use ("event", "what", "amount",
  // "amountText", "currency", "email", "customer", "product", "provider", "providerKey",
  // "account", "testMode", "link", "note", "id"). Without an amount, "amount" and "amountText"
  // are the empty text; "customer" falls back to the email; test mode is the account's.
  Value::Dict payload(const PaymentAccount& account) const;

  friend bool operator==(const PaymentEvent&, const PaymentEvent&) = default;
};

}  // namespace brindlet
