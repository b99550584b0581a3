#pragma once
// Dates as macros write and read them. DateFormatting writes a date in one of the named
// formats or in a pattern of the person's own; DateParsing reads the dates people type
// ("today", "tomorrow 9:30", "2026-11-28 14:05", ISO 8601 stamps) and splits a date into the
// "start", "date" and "time" texts that calendar triggers and steps hand on. Every function
// works in the time zone it is given; nothing is stored.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "catalogue/choice.h"
#include "model/value.h"

namespace brindlet::DateFormatting {

// The named formats, in the order the format picker shows them. "custom" (a pattern of the
// person's own) is accepted too but is not one of them.
inline constexpr std::array<std::string_view, 9> formats = {
    "date", "dateTime",  "dayMonthYear", "monthDayYear", "short",
    "long", "monthYear", "time",         "time12"};

// The date in the zone, written in the format. Fixed numeric formats never change with the
// locale; "short", "long", "monthYear" and "time12" are arranged by the locale (an ICU id such
// as "de_DE"; empty for the person's own), and so are a custom pattern's words. Throws
// BrindletError::message for an unknown format or an empty custom pattern.
std::string string(Timestamp date, std::string_view format, std::string_view pattern,
                   const TimeZone& zone, std::string_view locale = {});

// The formats with the sample date (28 November 2026, 14:05) written in each as the label,
// then "custom". The locale is an ICU id; empty for the person's own.
std::vector<Choice> choices(std::string_view locale = {});

// A date a step was given: now for empty text, seconds since 1970 for a number above
// 100000000, else whatever DateParsing::parse reads; nothing when it can't be read.
std::optional<Timestamp> date(std::string_view text, Timestamp now, const TimeZone& zone);

}  // namespace brindlet::DateFormatting

namespace brindlet::DateParsing {

// "today" or "tomorrow" in any letter case, alone (midnight) or with a time of day
// ("tomorrow 9:30", "today at 17:00"); "yyyy-MM-dd" with an optional time ("HH:mm",
// "HH:mm:ss", "HH.mm.ss", "at HH.mm.ss"); or an ISO 8601 stamp with its own offset
// ("2026-11-28T14:05:00Z", fractions of a second allowed). Nothing when none of these fits.
std::optional<Timestamp> parse(std::string_view text, Timestamp now, const TimeZone& zone);

// "date" (2026-03-05), "time" (07:09, 24-hour) and "start" (2026-03-05 07:09) of the date's
// wall-clock time in the zone.
Value::Dict fields(Timestamp date, const TimeZone& zone);

}  // namespace brindlet::DateParsing
