#pragma once
// When a snooze chosen from a macro's menu ends.
#include "base/time.h"

namespace brindlet::Snooze {

// 08:00 of the day after `now` on the zone's clock: the start of that day, one calendar day on,
// then eight hours on.
Timestamp tomorrowMorning(Timestamp now, const TimeZone& zone);

}  // namespace brindlet::Snooze
