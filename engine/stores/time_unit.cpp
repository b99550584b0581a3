#include "stores/time_unit.h"

#include <cmath>

#include "model/value.h"

namespace brindlet {

namespace {

struct UnitFacts {
  std::string_view raw;
  double seconds;
  std::string_view label;
};

constexpr std::array<UnitFacts, 3> unitFacts = {UnitFacts{"seconds", 1, "Seconds"},
                                                UnitFacts{"minutes", 60, "Minutes"},
                                                UnitFacts{"hours", 3600, "Hours"}};

const UnitFacts& facts(TimeUnit unit) { return unitFacts[static_cast<std::size_t>(unit)]; }

}  // namespace

std::string_view rawValue(TimeUnit unit) { return facts(unit).raw; }

std::optional<TimeUnit> timeUnitFromRaw(std::string_view raw) {
  for (TimeUnit unit : allTimeUnits) {
    if (facts(unit).raw == raw) return unit;
  }
  return std::nullopt;
}

double inSeconds(TimeUnit unit) { return facts(unit).seconds; }

std::vector<Choice> timeUnitChoices() {
  std::vector<Choice> choices;
  for (const UnitFacts& unit : unitFacts) {
    choices.push_back({std::string(unit.raw), std::string(unit.label), std::nullopt});
  }
  return choices;
}

double durationOf(double amount, std::string_view unit, TimeUnit fallback) {
  return amount * inSeconds(timeUnitFromRaw(unit).value_or(fallback));
}

std::string describeDuration(double seconds) {
  const bool whole = std::round(seconds) == seconds;
  double number = seconds;
  std::string_view word = "second";
  if (whole && seconds >= 3600 && std::fmod(seconds, 3600) == 0) {
    number = seconds / 3600;
    word = "hour";
  } else if (whole && seconds >= 60 && std::fmod(seconds, 60) == 0) {
    number = seconds / 60;
    word = "minute";
  }
  std::string text = Value::format(number) + " " + std::string(word);
  if (number != 1) text += "s";
  return text;
}

}  // namespace brindlet
