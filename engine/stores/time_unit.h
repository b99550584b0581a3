#pragma once
// The units that steps offer for a length of time, and the wording of a length.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/choice.h"

namespace brindlet {

enum class TimeUnit { seconds, minutes, hours };

inline constexpr std::array<TimeUnit, 3> allTimeUnits = {TimeUnit::seconds, TimeUnit::minutes,
                                                         TimeUnit::hours};

// "seconds", "minutes", "hours".
std::string_view rawValue(TimeUnit unit);
// Only the exact raw text makes a unit.
std::optional<TimeUnit> timeUnitFromRaw(std::string_view raw);
double inSeconds(TimeUnit unit);
// The units as the choices of a "unit" setting: "seconds" "Seconds", "minutes" "Minutes",
// "hours" "Hours".
std::vector<Choice> timeUnitChoices();

// The amount in seconds, in the unit named by its exact raw text, else in the fallback unit.
double durationOf(double amount, std::string_view unit, TimeUnit fallback);
// A length in words: "1 hour", "90 minutes", "1.5 seconds". Whole hours and whole minutes are
// said as such; anything else in seconds.
std::string describeDuration(double seconds);

}  // namespace brindlet
