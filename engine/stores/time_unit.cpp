/*
 * Answers questions about units from one table of raw text, seconds and label. durationOf turns an
 * amount and a unit into seconds; describeDuration goes the other way and picks the unit itself.
 */
#include "stores/time_unit.h"

#include <cmath>

#include "base/enum_table.h"
#include "model/value.h"

namespace brindlet {

namespace {

struct UnitFacts {
  TimeUnit value;
  std::string_view raw;
  double seconds;
  std::string_view label;
};

constexpr EnumTable unitFacts{std::to_array<UnitFacts>({
    {TimeUnit::seconds, "seconds", 1, "Seconds"},
    {TimeUnit::minutes, "minutes", 60, "Minutes"},
    {TimeUnit::hours, "hours", 3600, "Hours"},
})};
// A unit added to allTimeUnits without a row above stops the build.
static_assert(unitFacts.size() == allTimeUnits.size());

const UnitFacts& facts(TimeUnit unit) { return unitFacts[unit]; }

}  // namespace

std::string_view rawValue(TimeUnit unit) { return facts(unit).raw; }

std::optional<TimeUnit> timeUnitFromRaw(std::string_view raw) { return unitFacts.fromRaw(raw); }

double inSeconds(TimeUnit unit) { return facts(unit).seconds; }

std::vector<Choice> timeUnitChoices() {
  std::vector<Choice> choices;
  for (const UnitFacts& unit : unitFacts) {
    choices.push_back({std::string(unit.raw), std::string(unit.label), std::nullopt});
  }
  return choices;
}

double durationOf(double amount, std::string_view unit, TimeUnit fallback) {
  // With hours as fallback, 2 "minutes" gives 120, but 2 "Minutes" isn't recognised and gives
  // 7200.
  return amount * inSeconds(timeUnitFromRaw(unit).value_or(fallback));
}

std::string describeDuration(double seconds) {
  const bool whole = std::round(seconds) == seconds;
  double number = seconds;
  std::string_view word = "second";
  // The largest unit that divides evenly wins: 7200 is 2 hours, 5400 leaves 1800 and becomes 90
  // minutes, and 90 stays in seconds.
  if (whole && seconds >= 3600 && std::fmod(seconds, 3600) == 0) {
    number = seconds / 3600;
    word = "hour";
  } else if (whole && seconds >= 60 && std::fmod(seconds, 60) == 0) {
    number = seconds / 60;
    word = "minute";
  }
  std::string text = Value::format(number) + " " + std::string(word);
  // Fractions and zero take the plural too, as in "0.5 seconds".
  if (number != 1) text += "s";
  return text;
}

}  // namespace brindlet
