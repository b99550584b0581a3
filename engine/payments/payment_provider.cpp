/*
 * Keeps the fixed facts of each payment provider in one compile-time table, which the lookups
 * below read by enum value or by raw text.
 */
#include "payments/payment_provider.h"

#include "base/enum_table.h"

namespace brindlet {

namespace {

struct ProviderFacts {
  PaymentProvider value;
  // The stored text: changing it would leave what was saved before without a match.
  std::string_view raw;
  std::string_view name;
  std::string_view site;
};

constexpr EnumTable providerFacts{std::to_array<ProviderFacts>({
    {PaymentProvider::stripe, "stripe", "Stripe", "stripe.com"},
    {PaymentProvider::paddle, "paddle", "Paddle", "paddle.com"},
    {PaymentProvider::polar, "polar", "Polar", "polar.sh"},
    {PaymentProvider::creem, "creem", "Creem", "creem.io"},
    {PaymentProvider::dodo, "dodo", "Dodo Payments", "dodopayments.com"},
})};
// Stops the build when a provider joins the list without a row here; it compares counts, not
// order.
static_assert(providerFacts.size() == allPaymentProviders.size());

}  // namespace

std::string_view rawValue(PaymentProvider provider) { return providerFacts.rawValue(provider); }

std::string_view name(PaymentProvider provider) { return providerFacts[provider].name; }

std::string_view site(PaymentProvider provider) { return providerFacts[provider].site; }

std::optional<PaymentProvider> paymentProviderFromRaw(std::string_view raw) {
  return providerFacts.fromRaw(raw);
}

}  // namespace brindlet
