/*
 * Words the distance between two moments. The earlier and later moment are put in order,
 * largestWholeUnit reduces their distance to one unit and a whole amount, and the sign is restored
 * before ICU formats it. Years to days are counted on the local calendar, shorter distances in
 * elapsed seconds.
 */
#include "base/relative_time.h"

#include <chrono>
#include <tuple>

#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include "text/locale.h"

namespace brindlet {

namespace {

struct Offset {
  double amount;  // negative in the past
  URelativeDateTimeUnit unit;
};

// Days since 1970-01-01 of the local time's Gregorian date.
int dayNumber(const LocalTime& t) {
  const std::chrono::year_month_day date{std::chrono::year(t.year), std::chrono::month(t.month),
                                         std::chrono::day(t.day)};
  return std::chrono::sys_days(date).time_since_epoch().count();
}

int secondOfDay(const LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

// The largest calendar unit in which `later` lies at least one whole unit after `earlier`, on
// the person's clock: years, months, weeks, days, hours, minutes, else seconds.
Offset largestWholeUnit(Timestamp earlier, Timestamp later) {
  const TimeZone zone = TimeZone::current();
  const LocalTime from = zone.local(earlier);
  const LocalTime to = zone.local(later);
  // A month counts only once its day and time of day are reached: from 31 January to 1 March the
  // months differ by 2, but day 1 comes before 31, so the result is 1.
  const bool dayNotReached = std::make_tuple(to.day, secondOfDay(to)) <
                             std::make_tuple(from.day, secondOfDay(from));
  int months = (to.year - from.year) * 12 + (to.month - from.month) - (dayNotReached ? 1 : 0);
  if (months >= 12) return {static_cast<double>(months / 12), UDAT_REL_UNIT_YEAR};
  if (months >= 1) return {static_cast<double>(months), UDAT_REL_UNIT_MONTH};
  // From 23:00 to 01:00 the next day the dates differ by 1, but the time of day isn't reached, so
  // this gives 0 days and the answer becomes 2 hours.
  const int days = dayNumber(to) - dayNumber(from) - (secondOfDay(to) < secondOfDay(from) ? 1 : 0);
  if (days >= 7) return {static_cast<double>(days / 7), UDAT_REL_UNIT_WEEK};
  if (days >= 1) return {static_cast<double>(days), UDAT_REL_UNIT_DAY};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(later - earlier).count();
  if (seconds >= 3600) return {static_cast<double>(seconds / 3600), UDAT_REL_UNIT_HOUR};
  if (seconds >= 60) return {static_cast<double>(seconds / 60), UDAT_REL_UNIT_MINUTE};
  return {static_cast<double>(seconds), UDAT_REL_UNIT_SECOND};
}

}  // namespace

std::string relativeTime(Timestamp date, Timestamp now, RelativeStyle style) {
  const bool past = date < now;
  // largestWholeUnit expects the earlier moment first; equal moments count as not past and give 0
  // seconds.
  Offset offset = past ? largestWholeUnit(date, now) : largestWholeUnit(now, date);
  if (past) offset.amount = -offset.amount;
  UErrorCode status = U_ZERO_ERROR;
  const UDateRelativeDateTimeFormatterStyle width =
      style == RelativeStyle::numericNarrow ? UDAT_STYLE_NARROW : UDAT_STYLE_LONG;
  icu::RelativeDateTimeFormatter formatter(text::dateLocale(), nullptr, width, UDISPCTX_CAPITALIZATION_NONE,
                                           status);
  icu::UnicodeString text;
  if (style == RelativeStyle::named) {
    formatter.format(offset.amount, offset.unit, text, status);
  } else {
    formatter.formatNumeric(offset.amount, offset.unit, text, status);
  }
  // ICU calls do nothing once the status holds a failure, so this one check covers creating the
  // formatter as well as formatting.
  if (U_FAILURE(status)) return {};
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

}  // namespace brindlet
