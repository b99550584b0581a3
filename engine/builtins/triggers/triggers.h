#pragma once
// The application's own trigger types: their descriptors and match rules, in the order the
// catalogue lists them. Each list is built once, on first use, and then shared unchanged.
#include <string_view>
#include <vector>

#include "catalogue/definition.h"

namespace brindlet::Builtins {

// The 28 built-in trigger types; the payment trigger first, "startup" last. The standard
// registry registers them in this order.
const std::vector<TriggerDefinition>& triggers();

// The trigger type of payment activity, and of every event the payments monitor hands on.
inline constexpr std::string_view paymentTriggerType = "payment";
// How an account setting that means every account of one provider begins: "provider:stripe".
inline constexpr std::string_view paymentProviderPrefix = "provider:";
// Whether a payment trigger's account setting takes in an account of this label and provider
// id: empty means any account, "provider:" and a provider's id its accounts, anything else the
// account of that label (spaces around it and case aside).
bool accountSettingFits(std::string_view setting, std::string_view label, std::string_view providerKey);
// "Payment Activity": fires for a kind of payment event, from an account or provider, above
// an amount.
const TriggerDefinition& paymentTrigger();

// The outputs of the clock triggers ("time", "interval"): time, date and weekday.
const std::vector<OutputSpec>& timeOutputs();
// The outputs that both calendar triggers begin with: title, start, date, time, location,
// calendar and link.
const std::vector<OutputSpec>& calendarOutputs();

}  // namespace brindlet::Builtins
