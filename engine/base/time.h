#pragma once
// Instants, as files store them and as the person's clock shows them.
//
// Files hold instants either as ISO 8601 text in UTC with whole seconds and a "Z", or as seconds
// since 2001-01-01T00:00:00Z. The person's clock is the time zone named by TZ (else the system's
// /etc/localtime), with its rules taken from the system's time-zone data; ICU only draws the
// names of months and weekdays and the locale's layouts, always with a fixed offset read from
// that data.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brindlet {

class ZoneRules;

using Timestamp = std::chrono::system_clock::time_point;

// ---- Instants in files ----

// "2026-12-16T07:29:00Z". A fraction of a second is dropped (rounded toward the past, also
// before 1970), so the text never names a second that has not begun yet.
std::string iso8601String(Timestamp t);
// Exactly YYYY-MM-DDTHH:MM:SSZ with a real calendar date and time; a fraction, an offset,
// lower-case letters or anything else give nothing. Dates beyond the clock's range (about 1678
// to 2261) are held at its ends, so a far-future "never" stays in the far future.
std::optional<Timestamp> parseIso8601(std::string_view text);

// Seconds from 1970-01-01T00:00:00Z (Unix time 0) to 2001-01-01T00:00:00Z.
inline constexpr std::int64_t unixTimeOf2001 = 978307200;

// Seconds since 2001-01-01T00:00:00Z (Unix time − unixTimeOf2001), fractions kept.
double secondsSince2001(Timestamp t);
// Nothing when the number is not finite; held at the clock's ends beyond its range.
std::optional<Timestamp> fromSecondsSince2001(double seconds);

// The instant, held at the clock's ends (about 1678 and 2261) as every reader of dates holds them.
Timestamp heldWithinClock(Timestamp t);

// How many seconds `to` lies after `from` (negative before it), for any two instants, the
// clock's two ends included.
double secondsBetween(Timestamp from, Timestamp to);

// ---- The person's clock ----

// A time on a wall clock in the Gregorian calendar.
struct LocalTime {
  int year = 2001;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
  // 1 (Sunday) to 7 (Saturday); given by TimeZone::local, ignored by TimeZone::instant.
  int weekday = 0;

  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// The locale's own layouts of a date or a time, shortest to longest.
enum class DateStyle { none, shortStyle, mediumStyle, longStyle, fullStyle };

class TimeZone {
 public:
  // The person's zone, read afresh on every call: TZ ("Europe/Berlin", ":Europe/Berlin", a path
  // into the zone folder; empty means UTC), else the system's /etc/localtime. A zone the system
  // does not know becomes UTC and says so through unknownZoneId().
  static TimeZone current();
  // A zone of the system's time-zone data by its id, or nothing.
  static std::optional<TimeZone> named(std::string_view id);
  static TimeZone utc();

  // The zone's id, such as "Europe/Berlin" (or "UTC").
  const std::string& name() const { return name_; }
  // The zone that was asked for but is unknown, when this zone stands in for it as UTC; else
  // empty.
  const std::string& unknownZoneId() const { return unknownZoneId_; }

  // The difference from UTC at that instant (positive east of Greenwich).
  std::chrono::seconds offset(Timestamp t) const;
  // The wall-clock time at that instant (a fraction of a second is dropped).
  LocalTime local(Timestamp t) const;
  // The instant the wall clock shows those fields. Fields beyond their range carry over (day 32
  // of January is 1 February; hour −1 is 23:00 the day before). A time that the clock skips
  // (moving forward) is moved on by the length of the gap (02:30 becomes 03:30); a time it shows
  // twice (moving back) is the earlier instant. Held at the clock's ends beyond its range.
  Timestamp instant(const LocalTime& fields) const;
  // The first instant of the local day holding t.
  Timestamp startOfDay(Timestamp t) const;

  // ISO 8601 with the local time and its offset: "2026-11-28T15:05:33+01:00", or a "Z" when the
  // offset is zero.
  std::string iso8601String(Timestamp t) const;
  // t drawn with an ICU date pattern ("EEEE", "d MMMM yyyy") or the locale's styles, in the
  // locale given by its ICU id ("de_DE", "en_US_POSIX"), by default the person's (LC_ALL,
  // LC_TIME, LANG). A pattern ICU cannot use gives empty text.
  std::string format(Timestamp t, std::string_view pattern, std::string_view locale = {}) const;
  std::string format(Timestamp t, DateStyle date, DateStyle time,
                     std::string_view locale = {}) const;

 private:
  TimeZone(std::shared_ptr<const ZoneRules> zone, std::string name, std::string unknownZoneId = {});

  std::shared_ptr<const ZoneRules> zone_;  // null: UTC without consulting the time-zone data
  std::string name_;
  std::string unknownZoneId_;
};

}  // namespace brindlet
