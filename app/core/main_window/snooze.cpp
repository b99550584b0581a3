#include "core/main_window/snooze.h"

#include <chrono>

namespace brindlet::Snooze {

namespace {

bool sameDay(Timestamp a, Timestamp b, const TimeZone& zone) { return zone.startOfDay(a) == zone.startOfDay(b); }

}  // namespace

Timestamp tomorrowMorning(Timestamp now, const TimeZone& zone) {
  LocalTime nextDay = zone.local(zone.startOfDay(now));
  nextDay.day += 1;
  return zone.instant(nextDay) + std::chrono::hours(8);
}

std::string describe(Timestamp until, Timestamp now, const TimeZone& zone) {
  const std::string time = zone.format(until, DateStyle::none, DateStyle::shortStyle);
  if (sameDay(until, now, zone)) return time;
  LocalTime tomorrow = zone.local(now);
  tomorrow.day += 1;
  if (sameDay(until, zone.instant(tomorrow), zone)) return "tomorrow " + time;
  return zone.format(until, DateStyle::mediumStyle, DateStyle::shortStyle);
}

}  // namespace brindlet::Snooze
