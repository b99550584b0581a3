/*
 * Steps to the next day on the local calendar, since a clock change makes some days longer or
 * shorter than 24 hours.
 */
#include "core/snooze.h"

#include <chrono>

namespace brindlet::Snooze {

Timestamp tomorrowMorning(Timestamp now, const TimeZone& zone) {
  LocalTime nextDay = zone.local(zone.startOfDay(now));
  nextDay.day += 1;
  return zone.instant(nextDay) + std::chrono::hours(8);
}

}  // namespace brindlet::Snooze
