// Providers, kinds, events and their payloads, accounts, and money.
#include <gtest/gtest.h>

#include "engine/base/scoped_environment.h"
#include "payments/money.h"
#include "payments/payment_account.h"
#include "payments/payment_event.h"
#include "payments/payment_kind.h"
#include "payments/payment_provider.h"

namespace brindlet {
namespace {

using testing::ScopedEnvironment;

// Checks the value types that payments are built from: raw texts become providers and kinds,
// accounts go to Value and back, and amounts go from minor units to major units to locale text.
// The event tests at the end join these pieces, since a payload mixes an event's own fields with
// the provider, name and test mode of the account passed in. Amount text follows the process
// environment when no locale is given, so those tests set locale variables through
// ScopedEnvironment before they format anything.
TEST(PaymentProvider, IsReadByItsExactRawText) {
  EXPECT_EQ(paymentProviderFromRaw("dodo"), PaymentProvider::dodo);
  EXPECT_EQ(name(PaymentProvider::dodo), "Dodo Payments");
  EXPECT_EQ(paymentProviderFromRaw("Stripe"), std::nullopt);
  EXPECT_EQ(paymentProviderFromRaw(""), std::nullopt);
}

// The list is the "any" entry at index 0 followed by eight kinds, hence 9. The size is asserted
// first because the lines after it index up to 8.
TEST(PaymentKind, ChoicesOfferAnythingThenEveryKind) {
  const auto& choices = paymentKindChoices();
  ASSERT_EQ(choices.size(), 9u);
  EXPECT_EQ(choices[0], (Choice{"any", "Anything"}));
  EXPECT_EQ(choices[7], (Choice{"subscriptionCanceled", "Subscription cancelled"}));
  EXPECT_EQ(choices[8], (Choice{"payout", "Payout"}));
  // The raw text has one l in "Canceled" while the label shown has two, and only the raw spelling
  // is read.
  EXPECT_EQ(paymentKindFromRaw("subscriptionCancelled"), std::nullopt);
}

TEST(PaymentAccount, HintShowsTheLastFourCharactersOfLongKeysOnly) {
  // Four characters are shown from a length of 12 on: 11 characters give the bare ellipsis, 12
  // give "1234". The trailing newline is not part of the hint. In the last row the accented letter
  // and its combining mark count as one character, so the four are i, j, the accented letter and
  // the emoji.
  const struct {
    std::string key;
    std::string hint;
  } cases[] = {
      {"abcdefgh123", "\u2026"},
      {"abcdefgh1234", "\u2026" "1234"},
      {"  abcdefgh1234\n", "\u2026" "1234"},
      {"", "\u2026"},
      {"\u00A0abcdefghij\u00E9\u0301\U0001F600", "\u2026" "ij\u00E9\u0301\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(PaymentAccount::hint(c.key), c.hint) << c.key;
}

TEST(PaymentAccount, DecodesOnlyWhenEveryKeyIsThereWithItsType) {
  const PaymentAccount account{"A1", PaymentProvider::polar, "Shop", true, "\u2026abcd"};
  EXPECT_EQ(PaymentAccount::fromValue(account.toValue()), account);
  EXPECT_EQ(account.toValue().find("provider")->stringValue(), "polar");

  // Builds the account's dictionary with one key removed, or with its value swapped when a
  // replacement is given. A null replacement means the key stays absent, so this helper cannot
  // test a key that holds null.
  const auto without = [&](std::string_view key, Value replacement = {}) {
    Value::Dict dict = *account.toValue().dictPayload();
    dict.erase(std::string(key));
    if (!replacement.isNull()) dict.emplace(std::string(key), replacement);
    return Value(dict);
  };
  EXPECT_EQ(PaymentAccount::fromValue(without("keyHint")), std::nullopt);
  // "square" is text like a real provider but names none, and below "true" is text where a boolean
  // is needed. Either one rejects the whole account instead of falling back to a default.
  EXPECT_EQ(PaymentAccount::fromValue(without("provider", "square")), std::nullopt);
  EXPECT_EQ(PaymentAccount::fromValue(without("testMode", "true")), std::nullopt);
}

TEST(Money, CountsEachCurrencysDecimals) {
  // Codes are matched in either case, and an empty or unknown code counts as two decimals.
  EXPECT_EQ(Money::decimals("jpy"), 0);
  EXPECT_EQ(Money::decimals("Kwd"), 3);
  EXPECT_EQ(Money::decimals("GBP"), 2);
  EXPECT_EQ(Money::decimals(""), 2);
  EXPECT_EQ(Money::decimals("ABC"), 2);
  // The minor amount is divided by ten to the number of decimals: 2999 / 100 is 29.99, 12345 /
  // 1000 is 12.345, and a currency without decimals keeps its number.
  EXPECT_DOUBLE_EQ(Money::major(2999, "usd"), 29.99);
  EXPECT_DOUBLE_EQ(Money::major(1200, "JPY"), 1200);
  EXPECT_DOUBLE_EQ(Money::major(12345, "KWD"), 12.345);
  EXPECT_DOUBLE_EQ(Money::major(50, "bif"), 50);
  EXPECT_DOUBLE_EQ(Money::major(1, "OMR"), 0.001);
}

TEST(Money, WritesAmountsInTheLocalesCurrencyFormat) {
  // The amount here is already in major units, so 29 is 29 pounds and not 29 pence.
  EXPECT_EQ(Money::text(29, "gbp", "en_GB"), "\u00A3" "29.00");
  EXPECT_EQ(Money::text(1200, "JPY", "en_US"), "\u00A5" "1,200");
  EXPECT_EQ(Money::text(12.345, "KWD", "en_US"), "KWD\u00A0" "12.345");
  // Without a three-letter code the number is written plainly with one or two decimals, so 29
  // becomes "29.0", and a non-empty code is put after it.
  EXPECT_EQ(Money::text(29.5, "", "en_US"), "29.5");
  EXPECT_EQ(Money::text(29.555, "", "en_US"), "29.56");
  EXPECT_EQ(Money::text(29, "ABCD", "en_US"), "29.0 ABCD");
}

TEST(Money, TakesThePersonsLocaleFromTheMonetaryVariables) {
  {
    ScopedEnvironment all("LC_ALL", "");  // empty counts as unset
    ScopedEnvironment monetary("LC_MONETARY", "en_GB.UTF-8");
    ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(Money::text(29, "GBP"), "\u00A3" "29.00");
  }
  {
    // LC_ALL wins over LC_MONETARY, so the German layout is used: decimal comma, and the symbol
    // last after a no-break space.
    ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
    ScopedEnvironment monetary("LC_MONETARY", "en_GB.UTF-8");
    EXPECT_EQ(Money::text(29, "EUR"), "29,00\u00A0\u20AC");
  }
  {
    ScopedEnvironment all("LC_ALL", nullptr);
    ScopedEnvironment monetary("LC_MONETARY", nullptr);
    // With the two stronger variables unset, LANG decides. This locale groups no thousands, so
    // 1234.5 has no separator, unlike the "1,200" of en_US above.
    ScopedEnvironment lang("LANG", "C.UTF-8");  // the POSIX locale's own layout
    EXPECT_EQ(Money::text(1234.5, "USD"), "$\u00A0" "1234.50");
  }
}

// The currency is lower case on purpose, so the tests below can see it change. No date is set.
PaymentEvent sale(std::optional<double> amount, std::string customer) {
  return PaymentEvent({.id = "evt_1",
                       .kind = PaymentKind::payment,
                       .amount = amount,
                       .currency = "gbp",
                       .email = "ann@example.com",
                       .customer = std::move(customer),
                       .product = "Pro",
                       .link = "https://example.com/r",
                       .note = ""});
}

TEST(PaymentEvent, KeepsItsCurrencyUpperCase) {
  EXPECT_EQ(sale(29, "Ann").currency, "GBP");
  PaymentEvent upper = sale(29, "Ann");
  upper.currency = "GBP";
  // Both sides hold "GBP" by now, so equality does not depend on the case the currency was given
  // in.
  EXPECT_EQ(sale(29, "Ann"), upper);
}

TEST(PaymentEvent, PayloadHoldsFifteenValuesWithTheAccountsTestMode) {
  // amountText is formatted for the environment's locale, so it has to be fixed before the payload
  // is built.
  ScopedEnvironment all("LC_ALL", "en_GB.UTF-8");
  const PaymentAccount account{"A1", PaymentProvider::stripe, "My Shop", true, "\u2026abcd"};
  const Value::Dict payload = sale(29, "Ann").payload(account);
  EXPECT_EQ(payload, (Value::Dict{{"event", "payment"},
                                  {"what", "Payment received"},
                                  {"amount", 29},
                                  {"amountText", "\u00A3" "29.00"},
                                  {"currency", "GBP"},
                                  {"email", "ann@example.com"},
                                  {"customer", "Ann"},
                                  {"product", "Pro"},
                                  {"provider", "Stripe"},
                                  {"providerKey", "stripe"},
                                  {"account", "My Shop"},
                                  {"testMode", true},
                                  {"link", "https://example.com/r"},
                                  {"note", ""},
                                  {"id", "evt_1"}}));

  // A missing amount gives empty text under both amount keys, not null and not absent keys, so the
  // payload keeps its 15 entries. An empty customer name is replaced by the email.
  const Value::Dict bare = sale(std::nullopt, "").payload(account);
  EXPECT_EQ(bare.size(), 15u);
  EXPECT_EQ(bare.at("amount"), Value(""));
  EXPECT_EQ(bare.at("amountText"), Value(""));
  EXPECT_EQ(bare.at("customer"), Value("ann@example.com"));
}

}  // namespace
}  // namespace brindlet
