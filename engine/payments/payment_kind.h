#pragma once
// What a payment provider reported, stored by its raw text.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/choice.h"

namespace brindlet {

// The raw text "subscriptionCanceled" has one "l"; saved macros hold it.
enum class PaymentKind {
  payment,
  paymentFailed,
  refund,
  dispute,
  subscriptionStarted,
  subscriptionRenewed,
  subscriptionCanceled,
  payout
};

inline constexpr std::array<PaymentKind, 8> allPaymentKinds = {
    PaymentKind::payment,        PaymentKind::paymentFailed,       PaymentKind::refund,
    PaymentKind::dispute,        PaymentKind::subscriptionStarted, PaymentKind::subscriptionRenewed,
    PaymentKind::subscriptionCanceled, PaymentKind::payout};

std::string_view rawValue(PaymentKind kind);
std::optional<PaymentKind> paymentKindFromRaw(std::string_view raw);
// The person's words, such as "Payment received".
std::string_view label(PaymentKind kind);

// What the payment trigger's "event" setting offers: "any" ("Anything"), then every kind with
// its label, in declaration order.
const std::vector<Choice>& paymentKindChoices();

}  // namespace brindlet
