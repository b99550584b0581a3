#pragma once
// What happens when a macro is triggered while a run of it is still going on.
#include <array>
#include <optional>
#include <string_view>

namespace brindlet {

enum class ConcurrencyPolicy { drop, queue, parallel };

inline constexpr std::array<ConcurrencyPolicy, 3> allConcurrencyPolicies = {
    ConcurrencyPolicy::drop, ConcurrencyPolicy::queue, ConcurrencyPolicy::parallel};

// "drop", "queue" or "parallel".
std::string_view rawValue(ConcurrencyPolicy policy);
// Nothing for any other text.
std::optional<ConcurrencyPolicy> concurrencyPolicyFromRaw(std::string_view raw);
// The person's words for the policy, such as "Ignore the new trigger".
std::string_view label(ConcurrencyPolicy policy);

}  // namespace brindlet
