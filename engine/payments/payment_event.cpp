/*
 * Normalises an event's currency when it is built, and flattens the event with its account into
 * the dictionary a macro reads.
 */
#include "payments/payment_event.h"

#include <utility>

#include "payments/money.h"
#include "payments/payment_provider.h"
#include "text/text.h"

namespace brindlet {

PaymentEvent::PaymentEvent(PaymentEventFields fields) : PaymentEventFields(std::move(fields)) {
  currency = text::uppercased(currency);
}

// The amount is tested for presence, not value, so an amount of 0 still goes out as a number with
// its text. The account supplies the provider, label and test mode, which the event itself doesn't
// hold.
Value::Dict PaymentEvent::payload(const PaymentAccount& account) const {
  return {
      {"event", rawValue(kind)},
      {"what", label(kind)},
      {"amount", amount ? Value(*amount) : Value("")},
      {"amountText", amount ? Value(Money::text(*amount, currency)) : Value("")},
      {"currency", currency},
      {"email", email},
      {"customer", customer.empty() ? email : customer},
      {"product", product},
      {"provider", name(account.provider)},
      {"providerKey", rawValue(account.provider)},
      {"account", account.label},
      {"testMode", account.testMode},
      {"link", link},
      {"note", note},
      {"id", id},
  };
}

}  // namespace brindlet
