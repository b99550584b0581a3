/*
 * Decides whether a payment event should start a trigger, and describes that trigger's settings
 * and outputs. paymentTrigger hands out one shared definition whose matcher, paymentMatches,
 * checks event, provider, account and minimum in that order and stops at the first that fails. The
 * checks compare the trigger's params with the event's payload and keep no state.
 * accountSettingFits works on plain text and sits outside the unnamed namespace, so other code can
 * apply the same account rule.
 */
#include <cmath>
#include <string>

#include "builtins/triggers/trigger_matching.h"
#include "builtins/triggers/triggers.h"
#include "payments/payment_kind.h"
#include "text/text.h"

namespace brindlet::Builtins {

namespace {

// A "provider" setting that is set and not "any" asks for that provider's events only.
bool providerFits(const TriggerConfig& trigger, const Value::Dict& payload) {
  // The descriptor below offers no "provider" setting, so this narrows only a trigger whose params
  // carry one anyway.
  const std::string provider = textOf(trigger.params, "provider");
  return provider.empty() || provider == "any" || holdsText(payload, "providerKey", provider);
}

bool accountFits(const TriggerConfig& trigger, const Value::Dict& payload) {
  // The payload's "account" is the label to compare with, and its "providerKey" serves a setting
  // that names a whole provider.
  return accountSettingFits(textOf(trigger.params, "account"), textOf(payload, "account"),
                            textOf(payload, "providerKey"));
}

// A minimum that reads as a number above 0 lets through only amounts at least that large, in
// the event's own currency; anything else sets no minimum.
bool amountFits(const TriggerConfig& trigger, const Value::Dict& payload) {
  const auto minimum = numberOf(trigger.params, "minimum");
  // NaN needs its own test: it is not <= 0, and as a minimum it would turn every amount away.
  if (!minimum || std::isnan(*minimum) || *minimum <= 0) return true;
  const auto amount = numberOf(payload, "amount");
  // Once a minimum is set, an event without a readable amount is refused. With 50, an amount of 50
  // passes and 49.99 does not.
  return amount && *amount >= *minimum;
}

bool paymentMatches(const TriggerConfig& trigger, const Value::Dict& payload) {
  return eventMatches(trigger, payload, "any") && providerFits(trigger, payload) &&
         accountFits(trigger, payload) && amountFits(trigger, payload);
}

// The param keys must stay the same strings that the checks above read.
TriggerDefinition makePaymentTrigger() {
  return {
      .descriptor =
          {
              .type = std::string(paymentTriggerType),
              .name = "Payment Activity",
              .summary = "A sale, refund, subscription or payout on Stripe, Paddle, Polar, Creem or Dodo",
              .icon = "creditcard",
              .params =
                  {
                      {.key = "event",
                       .label = "When there's",
                       .kind = ParamKind::choice(paymentKindChoices()),
                       .defaultValue = "payment"},
                      {.key = "account",
                       .label = "From",
                       .kind = ParamKind::paymentAccount(),
                       .placeholder = "Any account",
                       .help =
                           "Each key you connect in Settings › Accounts is one account. Choose one, every "
                           "account with one provider, or all of them."},
                      {.key = "minimum",
                       .label = "Only if at least",
                       .kind = ParamKind::number(),
                       .placeholder = "Any amount",
                       .help = "In the payment's own currency: 50 means 50 pounds, dollars or euros.",
                       .phrase = "at least {}"},
                  },
              .outputs =
                  {
                      {.key = "what", .label = "What happened (Payment received)"},
                      {.key = "amountText", .label = "Amount, as money (£29.00)"},
                      {.key = "amount", .label = "Amount, as a number (29)"},
                      {.key = "currency", .label = "Currency (GBP)"},
                      {.key = "customer", .label = "Customer's name, or their email"},
                      {.key = "email", .label = "Customer's email"},
                      {.key = "product", .label = "What it was for"},
                      {.key = "note", .label = "The reason, for a failure, refund or dispute"},
                      {.key = "provider", .label = "Provider (Stripe)"},
                      {.key = "account", .label = "Account name"},
                      {.key = "link", .label = "Link to it on the provider's site"},
                      {.key = "event", .label = "What happened, as a code (payment)"},
                      {.key = "testMode", .label = "Whether it's a test payment"},
                  },
          },
      .matches = paymentMatches,
  };
}

}  // namespace

bool accountSettingFits(std::string_view setting, std::string_view label, std::string_view providerKey) {
  const std::string_view account = text::trimmedSpacesAndTabs(setting);
  if (account.starts_with(paymentProviderPrefix)) {
    // Only the outer blanks were trimmed, so a space straight after the prefix still counts in
    // this comparison.
    return text::canonicallyEqual(account.substr(paymentProviderPrefix.size()), providerKey);
  }
  // A setting of nothing but spaces and tabs is empty by now and accepts every account.
  return account.empty() || text::caseInsensitiveEqual(account, label);
}

const TriggerDefinition& paymentTrigger() {
  // Built on the first call, once even if threads race for it; the reference stays good until the
  // program shuts down.
  static const TriggerDefinition definition = makePaymentTrigger();
  return definition;
}

}  // namespace brindlet::Builtins
