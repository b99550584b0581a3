/*
 * Translates concurrency policies to and from their raw texts and gives their labels, all from one
 * constant table, so a policy's wording is changed in one place.
 */
#include "model/concurrency_policy.h"

#include "base/enum_table.h"

namespace brindlet {

namespace {

struct PolicyNames {
  ConcurrencyPolicy value;
  std::string_view raw;
  std::string_view label;
};

constexpr EnumTable policyNames{std::to_array<PolicyNames>({
    {ConcurrencyPolicy::drop, "drop", "Ignore the new trigger"},
    {ConcurrencyPolicy::queue, "queue", "Run after the current one finishes"},
    {ConcurrencyPolicy::parallel, "parallel", "Run at the same time"},
})};
// Stops the build when a policy is added to only one of the two lists; it compares their sizes,
// not their entries.
static_assert(policyNames.size() == allConcurrencyPolicies.size());

}  // namespace

std::string_view rawValue(ConcurrencyPolicy policy) { return policyNames.rawValue(policy); }

std::string_view label(ConcurrencyPolicy policy) { return policyNames[policy].label; }

std::optional<ConcurrencyPolicy> concurrencyPolicyFromRaw(std::string_view raw) { return policyNames.fromRaw(raw); }

}  // namespace brindlet
