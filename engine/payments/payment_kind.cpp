/*
 * Keeps each kind's stored text and label in one table, from which the lookups in both directions
 * and the list of choices are answered. A raw text is what saved macros hold, so changing one
 * breaks them, while a label is only for display.
 */
#include "payments/payment_kind.h"

#include <string>

#include "base/enum_table.h"

namespace brindlet {

namespace {

struct KindFacts {
  PaymentKind value;
  std::string_view raw;
  std::string_view label;
};

constexpr EnumTable kindFacts{std::to_array<KindFacts>({
    {PaymentKind::payment, "payment", "Payment received"},
    {PaymentKind::paymentFailed, "paymentFailed", "Payment failed"},
    {PaymentKind::refund, "refund", "Refund"},
    {PaymentKind::dispute, "dispute", "Dispute opened"},
    {PaymentKind::subscriptionStarted, "subscriptionStarted", "Subscription started"},
    {PaymentKind::subscriptionRenewed, "subscriptionRenewed", "Subscription renewed"},
    {PaymentKind::subscriptionCanceled, "subscriptionCanceled", "Subscription cancelled"},
    {PaymentKind::payout, "payout", "Payout"},
})};
// Stops the build when a kind is listed in the header without a row here, or the reverse. It
// compares counts only, not which kinds the rows name.
static_assert(kindFacts.size() == allPaymentKinds.size());

std::vector<Choice> makeChoices() {
  // "any" stands for no single kind and has no row in the table, so it is put in by hand, ahead of
  // the rows.
  std::vector<Choice> choices{{"any", "Anything"}};
  for (const KindFacts& kind : kindFacts) {
    choices.push_back({std::string(kind.raw), std::string(kind.label)});
  }
  return choices;
}

}  // namespace

std::string_view rawValue(PaymentKind kind) { return kindFacts.rawValue(kind); }

std::string_view label(PaymentKind kind) { return kindFacts[kind].label; }

std::optional<PaymentKind> paymentKindFromRaw(std::string_view raw) { return kindFacts.fromRaw(raw); }

const std::vector<Choice>& paymentKindChoices() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Choice> choices = makeChoices();
  return choices;
}

}  // namespace brindlet
