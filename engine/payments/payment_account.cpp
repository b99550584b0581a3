/*
 * Masks a key for display and carries an account to and from a dictionary value. The two
 * conversions mirror each other, so a key added to one has to be added to the other. Neither
 * handles the provider key itself, only the hint made from it.
 */
#include "payments/payment_account.h"

#include "text/text.h"

namespace brindlet {

namespace {

constexpr std::size_t shortestHinted = 12;
constexpr std::size_t hintedCharacters = 4;
constexpr std::string_view ellipsis = "\u2026";

}  // namespace

std::string PaymentAccount::hint(std::string_view key) {
  const auto characters = text::characters(text::trimmedWhitespaceAndNewlines(key));
  std::string hint(ellipsis);
  if (characters.size() < shortestHinted) return hint;
  // The length check above keeps this subtraction from wrapping below zero. A key of exactly 12
  // characters shows those at indexes 8 to 11 and hides the first 8.
  for (std::size_t i = characters.size() - hintedCharacters; i < characters.size(); ++i) {
    hint += characters[i];
  }
  return hint;
}

Value PaymentAccount::toValue() const {
  return Value::dict({{"id", id},
                      {"provider", rawValue(provider)},
                      {"label", label},
                      {"testMode", testMode},
                      {"keyHint", keyHint}});
}

std::optional<PaymentAccount> PaymentAccount::fromValue(const Value& value) {
  const Value* id = value.find("id");
  const Value* provider = value.find("provider");
  const Value* label = value.find("label");
  const Value* testMode = value.find("testMode");
  const Value* keyHint = value.find("keyHint");
  if (!id || !id->isString() || !provider || !provider->isString() || !label ||
      !label->isString() || !testMode || !testMode->isBool() || !keyHint || !keyHint->isString()) {
    return std::nullopt;
  }
  // An unknown provider text rejects the whole account, so the struct's default provider never
  // stands in for it.
  const auto known = paymentProviderFromRaw(*provider->stringPayload());
  if (!known) return std::nullopt;
  return PaymentAccount{*id->stringPayload(), *known, *label->stringPayload(),
                        *testMode->boolPayload(), *keyHint->stringPayload()};
}

}  // namespace brindlet
