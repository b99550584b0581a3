#include "core/fields/kind_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/brindlet_error.h"
#include "builtins/helpers/places.h"
#include "logic/clock.h"
#include "core/linux_wording.h"

namespace brindlet::KindValues {

namespace {

constexpr int nineInTheMorning = 9 * 60;

std::optional<int> wholeDay(const Value& entry) {
  double number = 0;
  try {
    number = entry.asNumber();
  } catch (const BrindletError&) {
    return std::nullopt;
  }
  if (!std::isfinite(number)) return std::nullopt;
  const double whole = std::trunc(number);
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(whole);
}

}  // namespace

int shownMinutes(std::string_view stored) { return Clock::minutes(stored).value_or(nineInTheMorning); }

std::string storedTime(int hour, int minute) { return Clock::format(hour * 60 + minute); }

std::set<int> selectedDays(const Value& value) {
  std::set<int> days;
  for (const Value& entry : value.asList()) {
    if (const std::optional<int> day = wholeDay(entry)) days.insert(*day);
  }
  return days;
}

Value toggledDay(const Value& value, int day) {
  std::set<int> days = selectedDays(value);
  if (!days.erase(day)) days.insert(day);
  Value::List list;
  for (const int held : days) list.emplace_back(static_cast<double>(held));
  return Value(std::move(list));
}

std::optional<std::string> placeHint(std::string_view text, bool lookupFailed) {
  if (lookupFailed) {
    return std::string(LinuxWording::locationUnknown);
  }
  if (!text.empty() && !Geo::parse(text)) return "Write it as latitude, longitude. For example 51.5074, -0.1278";
  return std::nullopt;
}

std::string abbreviatedPath(std::string_view path, std::string_view home) {
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  if (home.empty() || home == "/" || !path.starts_with(home)) return std::string(path);
  const std::string_view rest = path.substr(home.size());
  if (!rest.empty() && rest.front() != '/') return std::string(path);
  return "~" + std::string(rest);
}

bool flag(const Value& value) {
  try {
    return value.asBool();
  } catch (const BrindletError&) {
    return false;
  }
}

}  // namespace brindlet::KindValues
