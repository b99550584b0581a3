#pragma once
// A connected payment account as the payments file lists it. Its key is never part of it: the
// key store keeps the key under the account's id.
#include <optional>
#include <string>
#include <string_view>

#include "model/value.h"
#include "payments/payment_provider.h"

namespace brindlet {

struct PaymentAccount {
  std::string id;  // also names its key in the key store
  PaymentProvider provider = PaymentProvider::stripe;
  std::string label;  // the person's name for it; macros choose the account by it
  bool testMode = false;
  std::string keyHint;  // made by hint()

  // The masked key shown to the person: "…" and the last four characters of the key trimmed
  // of white space, or "…" alone when fewer than 12 characters remain.
  static std::string hint(std::string_view key);

  // An object with exactly the keys "id", "provider", "label", "testMode" and "keyHint".
  Value toValue() const;
  // Every key required, each of its own type, and a provider that exists; else nothing.
  static std::optional<PaymentAccount> fromValue(const Value& value);

  friend bool operator==(const PaymentAccount&, const PaymentAccount&) = default;
};

}  // namespace brindlet
