// The payment trigger's rule: kind, provider, account and minimum amount, in that order.
#include <gtest/gtest.h>

#include "builtins/triggers/triggers.h"
#include "engine/builtins/triggers/trigger_rule_cases.h"

namespace brindlet {
namespace {

Value::Dict sale(Value amount, Value::Dict extra = {}) {
  Value::Dict payload{{"event", "payment"},  {"what", "Payment received"}, {"amount", amount},
                      {"currency", "GBP"},   {"providerKey", "stripe"},    {"provider", "Stripe"},
                      {"account", "My Shop"}};
  for (auto& [key, value] : extra) payload.insert_or_assign(key, value);
  return payload;
}

TEST(PaymentTrigger, Matches) {
  testing::expectRule(Builtins::paymentTrigger(), {
      {{{"event", "refund"}}, sale(29), false},
      {{{"event", "any"}}, sale(29), true},
      {{}, sale(29), true, "no settings: any payment event"},
      {{{"event", "payment"}}, sale(29), true},
      {{{"account", "provider:stripe"}}, sale(29), true},
      {{{"account", "provider:stripe"}}, sale(29, {{"providerKey", "paddle"}}), false},
      {{{"account", "provider:stripe"}}, {{"event", "payment"}}, false, "no provider key"},
      {{{"account", "Provider:stripe"}}, sale(29, {{"account", "provider:Stripe"}}), true, "a label"},
      {{{"account", "Provider:stripe"}}, sale(29), false},
      {{{"account", "  my shop"}}, sale(29), true, "trimmed, any case"},
      {{{"account", "Shop"}}, sale(29), false},
      {{{"account", "My Shop\n"}}, sale(29), false, "line breaks stay"},
      {{{"account", ""}}, sale(29), true},
      {{{"provider", "polar"}, {"account", "provider:stripe"}}, sale(29), false},
      {{{"provider", "stripe"}}, sale(29), true},
      {{{"provider", "any"}}, sale(29), true},
      {{{"provider", ""}}, sale(29), true},
      {{{"provider", "stripe"}}, {{"event", "payment"}}, false},
      {{{"minimum", 50}}, sale(50), true},
      {{{"minimum", 50}}, sale(49.99), false},
      {{{"minimum", 50}}, sale(""), false, "an event without an amount"},
      {{{"minimum", 50}}, {{"event", "payment"}}, false},
      {{{"minimum", " 50 "}}, sale(50), true},
      {{{"minimum", "50"}}, sale(49.99), false},
      {{{"minimum", ""}}, sale(""), true, "the default sets no minimum"},
      {{{"minimum", "abc"}}, sale(1), true},
      {{{"minimum", Value::list({50})}}, sale(1), true},
      {{{"minimum", 0}}, sale(-5), true},
      {{{"minimum", -5}}, sale(""), true},
      {{{"minimum", "nan"}}, sale(""), true},
      {{{"minimum", true}}, sale(1), true, "true counts as 1"},
      {{{"minimum", true}}, sale(0.5), false},
      {{{"minimum", 1}}, sale(true), true},
      {{{"minimum", 10}}, sale(-29, {{"event", "refund"}}), false, "no absolute value"},
      {{{"minimum", 10}}, sale("29.5"), true},
  });
}

}  // namespace
}  // namespace brindlet
