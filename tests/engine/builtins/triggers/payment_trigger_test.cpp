// The payment trigger's rule: kind, provider, account and minimum amount, in that order.
#include <gtest/gtest.h>

#include "builtins/triggers/triggers.h"
#include "engine/builtins/triggers/trigger_rule_cases.h"

namespace brindlet {
namespace {

// Builds a complete Stripe payment event, so a row states only what matters to it. The amount is a
// Value because rows also pass text, an empty text and a boolean.
Value::Dict salePayload(Value amount, Value::Dict extra = {}) {
  Value::Dict payload{{"event", "payment"},  {"what", "Payment received"}, {"amount", amount},
                      {"currency", "GBP"},   {"providerKey", "stripe"},    {"provider", "Stripe"},
                      {"account", "My Shop"}};
  // insert_or_assign lets extra win over the fields above; a plain insert would keep the old value
  // and silently leave the row testing the wrong event.
  for (auto& [key, value] : extra) payload.insert_or_assign(key, value);
  return payload;
}

// Each row gives the settings, the event, whether they match and sometimes a note. An account of
// the form provider:stripe is compared with providerKey, but only in that exact case;
// "Provider:stripe" is taken as a label and compared with the account name. A minimum is
// inclusive, so 50 passes and 49.99 doesn't.
TEST(PaymentTrigger, Matches) {
  // A minimum that is empty, not a number, zero or negative sets no limit, so even an event
  // without an amount passes. A real minimum needs an amount: 50 against an empty one fails.
  testing::expectRule(Builtins::paymentTrigger(), {
      {{{"event", "refund"}}, salePayload(29), false},
      {{{"event", "any"}}, salePayload(29), true},
      {{}, salePayload(29), true, "no settings: any payment event"},
      {{{"event", "payment"}}, salePayload(29), true},
      {{{"account", "provider:stripe"}}, salePayload(29), true},
      {{{"account", "provider:stripe"}}, salePayload(29, {{"providerKey", "paddle"}}), false},
      {{{"account", "provider:stripe"}}, {{"event", "payment"}}, false, "no provider key"},
      {{{"account", "Provider:stripe"}}, salePayload(29, {{"account", "provider:Stripe"}}), true, "a label"},
      {{{"account", "Provider:stripe"}}, salePayload(29), false},
      {{{"account", "  my shop"}}, salePayload(29), true, "trimmed, any case"},
      {{{"account", "Shop"}}, salePayload(29), false},
      {{{"account", "My Shop\n"}}, salePayload(29), false, "line breaks stay"},
      {{{"account", ""}}, salePayload(29), true},
      {{{"provider", "polar"}, {"account", "provider:stripe"}}, salePayload(29), false},
      {{{"provider", "stripe"}}, salePayload(29), true},
      {{{"provider", "any"}}, salePayload(29), true},
      {{{"provider", ""}}, salePayload(29), true},
      {{{"provider", "stripe"}}, {{"event", "payment"}}, false},
      {{{"minimum", 50}}, salePayload(50), true},
      {{{"minimum", 50}}, salePayload(49.99), false},
      {{{"minimum", 50}}, salePayload(""), false, "an event without an amount"},
      {{{"minimum", 50}}, {{"event", "payment"}}, false},
      {{{"minimum", " 50 "}}, salePayload(50), true},
      {{{"minimum", "50"}}, salePayload(49.99), false},
      {{{"minimum", ""}}, salePayload(""), true, "the default sets no minimum"},
      {{{"minimum", "abc"}}, salePayload(1), true},
      {{{"minimum", Value::list({50})}}, salePayload(1), true},
      {{{"minimum", 0}}, salePayload(-5), true},
      {{{"minimum", -5}}, salePayload(""), true},
      {{{"minimum", "nan"}}, salePayload(""), true},
      {{{"minimum", true}}, salePayload(1), true, "true counts as 1"},
      {{{"minimum", true}}, salePayload(0.5), false},
      {{{"minimum", 1}}, salePayload(true), true},
      {{{"minimum", 10}}, salePayload(-29, {{"event", "refund"}}), false, "no absolute value"},
      {{{"minimum", 10}}, salePayload("29.5"), true},
  });
}

}  // namespace
}  // namespace brindlet
