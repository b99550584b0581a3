/*
 * Turns a count of seconds into one short phrase: seconds up to 59, then minutes up to 59, then
 * hours with any odd minutes. Both public functions share one routine and differ in the word table
 * they pass, so they round alike.
 */
#include "stores/timer_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "text/text.h"

namespace brindlet::TimerText {

namespace {

struct Words {
  std::string_view seconds, minutes, hours, hoursBeforeMinutes, minutesAfterHours, tail;
};

constexpr Words shortWords{"s", "m", "h", "h ", "m", ""};
constexpr Words leftWords{" sec", " min", " hr", " hr ", " min", " left"};

std::string digits(std::int64_t n) { return text::formatNumber(static_cast<double>(n)); }

std::string describe(double seconds, const Words& words) {
  // Times beyond a century are not remaining times; they are held there so the arithmetic
  // stays whole.
  constexpr double longest = 100.0 * 366 * 24 * 3600;
  // NaN is tested first because clamp would let it through, and casting it to an integer is
  // undefined.
  const double rounded = std::isnan(seconds) ? 0 : std::ceil(std::clamp(seconds, 0.0, longest));
  const auto s = static_cast<std::int64_t>(rounded);
  if (s <= 59) return digits(s) + std::string(words.seconds) + std::string(words.tail);
  // Minutes round up as well: 61 seconds gives 2 minutes, and 3541 gives 60, which passes the next
  // test and reads as 1 hour.
  const std::int64_t m = (s + 59) / 60;
  if (m <= 59) return digits(m) + std::string(words.minutes) + std::string(words.tail);
  const std::int64_t h = m / 60;
  const std::int64_t r = m % 60;
  if (r == 0) return digits(h) + std::string(words.hours) + std::string(words.tail);
  return digits(h) + std::string(words.hoursBeforeMinutes) + digits(r) +
         std::string(words.minutesAfterHours) + std::string(words.tail);
}

}  // namespace

std::string shortText(double seconds) { return describe(seconds, shortWords); }
std::string left(double seconds) { return describe(seconds, leftWords); }

}  // namespace brindlet::TimerText
