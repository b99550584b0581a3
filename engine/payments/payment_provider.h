#pragma once
// The payment providers whose accounts can be connected, stored by their raw text.
#include <array>
#include <optional>
#include <string_view>

namespace brindlet {

enum class PaymentProvider { stripe, paddle, polar, creem, dodo };

// In this order: also the order of the adapters.
inline constexpr std::array<PaymentProvider, 5> allPaymentProviders = {
    PaymentProvider::stripe, PaymentProvider::paddle, PaymentProvider::polar,
    PaymentProvider::creem, PaymentProvider::dodo};

// "stripe", "paddle", "polar", "creem" or "dodo": also the provider's id.
std::string_view rawValue(PaymentProvider provider);
// Exact and case-sensitive; nothing for any other text.
std::optional<PaymentProvider> paymentProviderFromRaw(std::string_view raw);
// The name shown to the person, such as "Dodo Payments".
std::string_view name(PaymentProvider provider);
// The provider's own public web domain, where its icon is fetched from.
std::string_view site(PaymentProvider provider);

}  // namespace brindlet
