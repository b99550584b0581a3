#include "model/concurrency_policy.h"

namespace brindlet {

namespace {

struct PolicyNames {
  std::string_view raw;
  std::string_view label;
};

constexpr PolicyNames policyNames[] = {
    {"drop", "Ignore the new trigger"},
    {"queue", "Run after the current one finishes"},
    {"parallel", "Run at the same time"},
};

}  // namespace

std::string_view rawValue(ConcurrencyPolicy policy) { return policyNames[static_cast<int>(policy)].raw; }

std::string_view label(ConcurrencyPolicy policy) { return policyNames[static_cast<int>(policy)].label; }

std::optional<ConcurrencyPolicy> concurrencyPolicyFromRaw(std::string_view raw) {
  for (ConcurrencyPolicy policy : allConcurrencyPolicies) {
    if (rawValue(policy) == raw) return policy;
  }
  return std::nullopt;
}

}  // namespace brindlet
