/*
 * Turns clock text into minutes after midnight and back, and tests a time against a window and a
 * weekday against a list. minutes and format convert, isWithin compares plain counts, and
 * chosenDay makes sense of loosely typed entries for weekdayMatches.
 */
#include "logic/clock.h"

#include <cmath>
#include <vector>

#include "text/text.h"

namespace brindlet::Clock {

namespace {

// A number of the chosen-days list as a whole number; nothing for entries that are not numbers,
// and for numbers too large or not finite to be a day at all.
std::optional<long long> chosenDay(const Value& entry) {
  std::optional<double> number;
  if (const bool* b = entry.boolPayload()) number = *b ? 1 : 0;
  if (const double* n = entry.numberPayload()) number = *n;
  if (const std::string* s = entry.stringPayload()) {
    number = text::parseNumber(text::trimmedWhitespaceAndNewlines(*s));
  }
  if (!number || !std::isfinite(*number)) return std::nullopt;
  // The fraction is dropped, so 2.9 counts as day 2.
  const double whole = std::trunc(*number);
  // Stays below 2^63, about 9.22e18, beyond which the cast would be undefined.
  if (std::fabs(whole) >= 9.2e18) return std::nullopt;
  return static_cast<long long>(whole);
}

}  // namespace

std::optional<int> minutes(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t colon = text.find(':', start);
    if (colon == std::string_view::npos) colon = text.size();
    // Empty pieces are skipped, so "7:" has one piece and is refused. "07:05" gives 7 * 60 + 5 =
    // 425.
    if (colon > start) pieces.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
  if (pieces.size() != 2) return std::nullopt;
  const auto hour = text::parseInteger(pieces[0]);
  const auto minute = text::parseInteger(pieces[1]);
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
    return std::nullopt;
  }
  return static_cast<int>(*hour * 60 + *minute);
}

std::string format(int minutes) {
  // 1500 minutes are hour 25, which wraps to 1, so the text is "01:00".
  const int hour = (minutes / 60) % 24;
  const int minute = minutes % 60;
  std::string out;
  for (int part : {hour, minute}) {
    if (!out.empty()) out += ':';
    if (part >= 0 && part < 10) out += '0';
    out += text::formatNumber(part);
  }
  return out;
}

bool isWithin(int now, int start, int end) {
  if (start == end) return true;
  if (start < end) return start <= now && now < end;
  // From 22:00 to 06:00 (1320 to 360), 1380 is inside and 360 is not.
  return now >= start || now < end;
}

bool weekdayMatches(const Value& chosen, int weekday) {
  bool anyDay = true;
  for (const Value& entry : chosen.asList()) {
    const auto day = chosenDay(entry);
    if (!day) continue;
    if (*day == weekday) return true;
    // A number that is no weekday, such as 9, still counts as a choice, so a list of only 9
    // matches no day.
    anyDay = false;
  }
  return anyDay;
}

}  // namespace brindlet::Clock
