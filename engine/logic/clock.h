#pragma once
// Times of day as "HH:MM" text and minutes after midnight, time windows and chosen weekdays.
// Pure: the caller supplies the current time and weekday.
#include <optional>
#include <string>
#include <string_view>

#include "model/value.h"

namespace brindlet::Clock {

// Minutes after midnight for text such as "07:05" or "7:5"; nothing for any other text.
std::optional<int> minutes(std::string_view text);
// Two-digit hours and minutes; counts of a day or more wrap around.
std::string format(int minutes);
// Whether now lies in the window from start (inside) to end (outside); a window whose end lies
// before its start crosses midnight, and equal bounds mean the whole day.
bool isWithin(int now, int start, int end);
// Whether weekday (1 Sunday to 7 Saturday) is among the chosen days; a choice without any
// usable day means every day.
bool weekdayMatches(const Value& chosen, int weekday);

}  // namespace brindlet::Clock
