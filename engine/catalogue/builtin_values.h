#pragma once
// The values every step can use without setting anything up, under three reserved roots:
// {{now.…}} the current date and time, {{macro.name}} the running macro's name (supplied by the
// engine) and {{mac.…}} facts about this computer. Every value is text.
#include <array>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "catalogue/output_description.h"
#include "model/value.h"

namespace brindlet::BuiltinValues {

inline constexpr std::array<std::string_view, 3> roots = {"now", "macro", "mac"};

// The descriptions of the values under each root.
const std::vector<OutputSpec>& now();
const std::vector<OutputSpec>& macro();
const std::vector<OutputSpec>& mac();
// Those of a root named exactly (case matters); nothing for any other name.
const std::vector<OutputSpec>* specs(std::string_view root);

// The "now" values of an instant on the Gregorian clock of the zone; month and weekday names in
// the locale given by its ICU id, by default the person's.
Value::Dict nowValues(Timestamp instant, const TimeZone& zone, std::string_view locale = {});
// The "mac" values, read from the system at the moment of the call.
Value::Dict macValues();
// Placeholders of the "mac" values for dry runs that must read nothing: ‹Computer name›, ….
const Value::Dict& macStandIns();

}  // namespace brindlet::BuiltinValues
