/*
 * Converts setting values to what their editors show and back. A typed time passes through
 * typedMinutes, which splits off AM or PM and leaves the digits to clockDigits; mayBecomeTime is
 * the looser test for text still being typed. A clicked day goes through selectedDays and
 * toggledDay, which rebuilds the whole list. Nothing here keeps state.
 */
#include "core/fields/kind_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/brindlet_error.h"
#include "builtins/helpers/places.h"
#include "logic/clock.h"
#include "text/text.h"
#include "core/linux_wording.h"

namespace brindlet::KindValues {

namespace {

constexpr int nineInTheMorning = 9 * 60;

// Cuts toward zero, so 6.9 gives 6. The range 1 to 7 is not checked here, so a stored 9 is held as
// 9.
std::optional<int> wholeDay(const Value& entry) {
  double number = 0;
  try {
    number = entry.asNumber();
  } catch (const BrindletError&) {
    return std::nullopt;
  }
  // NaN would pass both range comparisons below and reach the cast, which is undefined for it, as
  // it is for numbers outside int.
  if (!std::isfinite(number)) return std::nullopt;
  const double whole = std::trunc(number);
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(whole);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number the digits make; the caller has checked there are one or two of them.
int number(std::string_view digits) {
  int value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

// The hour and minute of digits with at most one separator, before any AM or PM.
std::optional<std::pair<int, int>> clockDigits(std::string_view digits) {
  // Splits at the first separator only. A second one stays in the minute part and fails its
  // checks, so "1:2:3" is no time, while "5:3" gives 5 and 3.
  const std::size_t separator = digits.find_first_of(":.");
  if (separator != std::string_view::npos) {
    const std::string_view hour = digits.substr(0, separator);
    const std::string_view minute = digits.substr(separator + 1);
    if (hour.empty() || hour.size() > 2 || minute.empty() || minute.size() > 2) return std::nullopt;
    if (!std::all_of(hour.begin(), hour.end(), isDigit) || !std::all_of(minute.begin(), minute.end(), isDigit)) {
      return std::nullopt;
    }
    return std::pair{number(hour), number(minute)};
  }
  if (digits.empty() || digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
  // One or two digits are the hour; three or four end with the minutes.
  if (digits.size() <= 2) return std::pair{number(digits), 0};
  // "553" splits into 5 and 53, "1753" into 17 and 53.
  return std::pair{number(digits.substr(0, digits.size() - 2)), number(digits.substr(digits.size() - 2))};
}

constexpr std::size_t longestTyped = 12;  // "12:30 p.m." with room for spaces

}  // namespace

int shownMinutes(std::string_view stored) { return Clock::minutes(stored).value_or(nineInTheMorning); }

std::string storedTime(int hour, int minute) { return Clock::format(hour * 60 + minute); }

std::optional<int> typedMinutes(std::string_view typed) {
  std::string text(text::trimmedSpacesAndTabs(typed));
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  // AM or PM at the end, written "pm", "p.m.", "p" or "PM", with or without a space before it.
  std::size_t end = text.size();
  while (end > 0 && std::string_view("apm.").find(text[end - 1]) != std::string_view::npos) --end;
  // For "5 p.m." the scan stops after the space: the tail "p.m." becomes "pm", and "5 " is trimmed
  // before its digits are read.
  std::string meridiem;
  for (const char c : std::string_view(text).substr(end)) {
    if (c != '.') meridiem += c;
  }
  if (!meridiem.empty() && meridiem != "a" && meridiem != "p" && meridiem != "am" && meridiem != "pm") {
    return std::nullopt;
  }
  // Dots alone at the end are no AM or PM: they stay with the digits.
  if (meridiem.empty()) end = text.size();
  const std::optional<std::pair<int, int>> clock = clockDigits(text::trimmedSpacesAndTabs(std::string_view(text).substr(0, end)));
  if (!clock) return std::nullopt;
  auto [hour, minute] = *clock;
  if (minute > 59) return std::nullopt;
  if (meridiem.empty()) return hour <= 23 ? std::optional(hour * 60 + minute) : std::nullopt;
  if (hour < 1 || hour > 12) return std::nullopt;
  // Twelve counts as zero before the PM shift: "12 AM" gives 0, "12:30 PM" gives 12 * 60 + 30 =
  // 750, and "5:53 PM" gives 17 * 60 + 53 = 1073.
  if (hour == 12) hour = 0;
  if (meridiem.front() == 'p') hour += 12;
  return hour * 60 + minute;
}

// Looks at characters and length in bytes, not at meaning: an empty text and "99:99" both pass,
// and typedMinutes has the final say.
bool mayBecomeTime(std::string_view typed) {
  return typed.size() <= longestTyped && std::all_of(typed.begin(), typed.end(), [](char c) {
           return isDigit(c) || std::string_view(":. \tapmAPM").find(c) != std::string_view::npos;
         });
}

std::set<int> selectedDays(const Value& value) {
  std::set<int> days;
  for (const Value& entry : value.asList()) {
    if (const std::optional<int> day = wholeDay(entry)) days.insert(*day);
  }
  return days;
}

Value toggledDay(const Value& value, int day) {
  std::set<int> days = selectedDays(value);
  // erase returns 0 when the day wasn't held, and only then is it added. The list is rebuilt from
  // the set, so duplicates and entries that wholeDay rejects are gone after a click.
  if (!days.erase(day)) days.insert(day);
  Value::List list;
  for (const int held : days) list.emplace_back(static_cast<double>(held));
  return Value(std::move(list));
}

std::optional<std::string> placeHint(std::string_view text, bool lookupFailed) {
  // A failed lookup comes first, even when the text is empty or already a valid place.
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
  // The home folder must end at a path boundary: with home "/home/me", "/home/me/a" becomes "~/a"
  // but "/home/media/a" stays whole.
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
