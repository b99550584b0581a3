#pragma once
// When a snooze chosen from a macro's menu ends, and a snooze's end in words.
#include <string>

#include "base/time.h"

namespace brindlet::Snooze {

// 08:00 of the day after `now` on the zone's clock: the start of that day, one calendar day on,
// then eight hours on.
Timestamp tomorrowMorning(Timestamp now, const TimeZone& zone);

// The time alone on the day of `now` ("9:41 AM"), "tomorrow " and the time on the next day, else
// the abbreviated date and the time, in the person's locale.
std::string describe(Timestamp until, Timestamp now, const TimeZone& zone);

}  // namespace brindlet::Snooze
