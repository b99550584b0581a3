/*
 * Checks the clock functions: reading and writing UTC text, counting seconds from 2001, and
 * turning instants into local time and back. Expected instants are mostly written as text and read
 * by parseIso8601, so the later tests lean on the first one holding. Zones are asked for by name,
 * or taken from TZ, which ScopedEnvironment sets for the length of a block. The expected offsets
 * come from the system's zone data, and the formatted texts also depend on locale data.
 */
#include "base/time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "engine/base/scoped_environment.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// ASSERT can't be used in a function that returns a value, so a text that isn't accepted is
// recorded as a failure and the test goes on with the epoch.
Timestamp at(const char* iso) {
  std::optional<Timestamp> t = parseIso8601(iso);
  EXPECT_TRUE(t.has_value()) << iso;
  return t.value_or(Timestamp{});
}

// Like at(), it notes the failure and carries on, here with UTC.
TimeZone zone(const char* id) {
  std::optional<TimeZone> z = TimeZone::named(id);
  EXPECT_TRUE(z.has_value()) << id;
  return z.value_or(TimeZone::utc());
}

TEST(Iso8601, ReadsOnlyWholeSecondsInUtc) {
  // Each text must come back unchanged. 2000 is a leap year because 400 divides it, and the 1969
  // date lies before the epoch, where the count is negative.
  const char* valid[] = {"2026-12-16T07:29:00Z", "2024-02-29T23:59:59Z", "1970-01-01T00:00:00Z",
                         "2000-02-29T00:00:00Z", "1969-07-20T20:17:40Z"};
  for (const char* text : valid) {
    std::optional<Timestamp> t = parseIso8601(text);
    ASSERT_TRUE(t.has_value()) << text;
    EXPECT_EQ(iso8601String(*t), text);
  }
  // Most entries differ from a valid text in one point. 1900 has no 29 February, being divisible
  // by 100 but not by 400, and "+026" has the right length but a sign where a digit belongs.
  const char* refused[] = {
      "2026-12-16T07:29:00.5Z",
      "2026-12-16T07:29:00.000Z",
      "2026-12-16T07:29:00z",
      "2026-12-16t07:29:00Z",
      "2026-12-16 07:29:00Z",
      "2026-12-16T07:29:00+00:00",
      "2026-12-16T07:29:00",
      "2026-12-16T08:29:00+01:00",
      "2026-13-01T00:00:00Z",
      "2026-00-01T00:00:00Z",
      "2026-04-31T00:00:00Z",
      "2026-01-32T00:00:00Z",
      "2026-01-00T00:00:00Z",
      "2023-02-29T00:00:00Z",
      "1900-02-29T00:00:00Z",
      "2026-12-16T24:00:00Z",
      "2026-12-16T07:60:00Z",
      "2026-12-16T07:29:60Z",
      "2026-1-16T07:29:00Z",
      "+026-12-16T07:29:00Z",
      " 2026-12-16T07:29:00Z",
      "2026-12-16T07:29:00Z ",
      "",
  };
  for (const char* text : refused) EXPECT_FALSE(parseIso8601(text).has_value()) << text;
}

TEST(Iso8601, DropsFractionsTowardThePast) {
  Timestamp t = at("2026-12-16T07:29:00Z");
  EXPECT_EQ(iso8601String(t + 999ms), "2026-12-16T07:29:00Z");
  // Cutting toward zero would give 1970-01-01T00:00:00Z here. Rounding down puts the instant in
  // the second it belongs to, also before the epoch.
  EXPECT_EQ(iso8601String(Timestamp{} - 1ns), "1969-12-31T23:59:59Z");
  EXPECT_EQ(iso8601String(Timestamp{}), "1970-01-01T00:00:00Z");
}

TEST(SecondsSince2001, CountsFromTheFirstOf2001AndKeepsFractions) {
  EXPECT_EQ(secondsSince2001(at("2001-01-01T00:00:00Z")), 0.0);
  // From 1970 to 2001 there are 11,323 days, 8 of them leap days, and times 86,400 that makes
  // 978,307,200 seconds.
  EXPECT_EQ(secondsSince2001(Timestamp{}), -978307200.0);
  EXPECT_EQ(secondsSince2001(at("2026-12-16T07:29:00Z") + 250ms), 819098940.25);
  EXPECT_EQ(fromSecondsSince2001(819098940.25), at("2026-12-16T07:29:00Z") + 250ms);
  EXPECT_EQ(fromSecondsSince2001(-1.5), at("2000-12-31T23:59:58Z") + 500ms);

  Timestamp now = std::chrono::system_clock::now();
  std::optional<Timestamp> back = fromSecondsSince2001(secondsSince2001(now));
  ASSERT_TRUE(back.has_value());
  // At this size neighbouring doubles lie about 0.12 microseconds apart, so the nanoseconds of the
  // present time can't survive the trip and a small difference is allowed.
  EXPECT_LE(std::chrono::abs(*back - now), 1us);

  EXPECT_FALSE(fromSecondsSince2001(NAN).has_value());
  EXPECT_FALSE(fromSecondsSince2001(INFINITY).has_value());
  // A finite number beyond the clock's range is held at its end, unlike NaN and infinity, which
  // give no instant.
  EXPECT_EQ(fromSecondsSince2001(1e12), at("9999-12-31T23:59:59Z"));
}

TEST(Iso8601, HoldsFarDatesAtTheClocksEnds) {
  // A 64-bit count of nanoseconds reaches from about 1677 to 2262. The years 4001 and 9999 both
  // lie past it and are held at the same last instant, which is why they compare equal.
  Timestamp far = at("4001-01-01T00:00:00Z");
  EXPECT_GT(far, at("2261-01-01T00:00:00Z"));
  EXPECT_EQ(far, at("9999-12-31T23:59:59Z"));
  EXPECT_EQ(fromSecondsSince2001(63113904000.0), far);
  EXPECT_EQ(fromSecondsSince2001(-1e12), at("0001-01-01T00:00:00Z"));
  EXPECT_LT(at("0001-01-01T00:00:00Z"), at("1679-01-01T00:00:00Z"));
}

TEST(SecondsSince2001, TheClocksEndsCountBackAsThemselves) {
  // All four numbers are finite, so a value is there to take. Each end must keep its sign and lead
  // back to exactly itself, in spite of the rounding to a double.
  for (const double far : {-1e20, -1e12, 1e12, 1e20}) {
    const Timestamp end = *fromSecondsSince2001(far);
    const double seconds = secondsSince2001(end);
    EXPECT_EQ(seconds < 0, far < 0) << far;
    EXPECT_EQ(fromSecondsSince2001(seconds), end) << far;
  }
  const Timestamp first = at("0001-01-01T00:00:00Z");
  const Timestamp last = at("9999-12-31T23:59:59Z");
  // The two ends lie about 1.84e10 seconds apart, twice what a signed 64-bit nanosecond count can
  // hold. Subtracting them as timestamps would overflow, so the difference has to be formed in
  // floating point.
  EXPECT_GT(secondsBetween(first, last), 1.8e10);
  EXPECT_LT(secondsBetween(last, first), -1.8e10);
}

TEST(TimeZone, FollowsBerlinAcrossItsClockChanges) {
  TimeZone berlin = zone("Europe/Berlin");
  EXPECT_EQ(berlin.name(), "Europe/Berlin");
  // Berlin changes its clocks at 01:00 UTC, so the offset must switch exactly between these two
  // neighbouring seconds.
  EXPECT_EQ(berlin.offset(at("2026-03-29T00:59:59Z")), 1h);
  EXPECT_EQ(berlin.offset(at("2026-03-29T01:00:00Z")), 2h);
  EXPECT_EQ(berlin.offset(at("2026-10-25T00:59:59Z")), 2h);
  EXPECT_EQ(berlin.offset(at("2026-10-25T01:00:00Z")), 1h);

  // The last field is the weekday, counted from 1 for Sunday: 29 March 2026 is a Sunday. The 900
  // ms are dropped and don't round up into the next hour.
  EXPECT_EQ(berlin.local(at("2026-03-29T00:59:59Z") + 900ms),
            (LocalTime{2026, 3, 29, 1, 59, 59, 1}));
  EXPECT_EQ(berlin.local(at("2026-03-29T01:00:00Z")), (LocalTime{2026, 3, 29, 3, 0, 0, 1}));
  EXPECT_EQ(berlin.local(at("2026-12-31T23:30:00Z")), (LocalTime{2027, 1, 1, 0, 30, 0, 6}));

  // 02:30 does not exist on the spring morning: it moves on by the hour skipped.
  EXPECT_EQ(berlin.instant({2026, 3, 29, 2, 30, 0}), at("2026-03-29T01:30:00Z"));
  // 02:30 happens twice on the autumn morning: the earlier one.
  EXPECT_EQ(berlin.instant({2026, 10, 25, 2, 30, 0}), at("2026-10-25T00:30:00Z"));
  // 03:30 comes after the repeated hour and happens once, at winter time's offset of one hour.
  EXPECT_EQ(berlin.instant({2026, 10, 25, 3, 30, 0}), at("2026-10-25T02:30:00Z"));
  // Fields carry over; the weekday is ignored.
  EXPECT_EQ(berlin.instant({2026, 1, 32, 24, 0, 0, 5}), at("2026-02-01T23:00:00Z"));
  // Month 13 of 2026 is January 2027, and hour -1 steps back to 23:00 on 31 December, which is
  // 22:00 in UTC.
  EXPECT_EQ(berlin.instant({2026, 13, 1, -1, 0, 0}), at("2026-12-31T22:00:00Z"));
  EXPECT_EQ(berlin.instant({1000000, 1, 1, 0, 0, 0}), at("9999-01-01T00:00:00Z"));

  // The day the clocks go forward has 23 hours.
  EXPECT_EQ(berlin.startOfDay(at("2026-03-29T20:00:00Z")), at("2026-03-28T23:00:00Z"));
  // 23:00 UTC is already 01:00 on 30 March in Berlin, whose day began at 22:00 UTC. The day before
  // began at 23:00 UTC on the 28th, which leaves 23 hours.
  EXPECT_EQ(
      berlin.startOfDay(at("2026-03-29T23:00:00Z")) - berlin.startOfDay(at("2026-03-29T20:00:00Z")),
      23h);

  EXPECT_EQ(berlin.iso8601String(at("2026-07-01T12:00:00Z") + 600ms), "2026-07-01T14:00:00+02:00");
  EXPECT_EQ(berlin.iso8601String(at("2026-01-01T12:00:00Z")), "2026-01-01T13:00:00+01:00");
}

TEST(TimeZone, FollowsNewYorkAndTheSystemsNewerRules) {
  TimeZone newYork = zone("America/New_York");
  EXPECT_EQ(newYork.offset(at("2026-03-08T06:59:59Z")), -5h);
  EXPECT_EQ(newYork.offset(at("2026-03-08T07:00:00Z")), -4h);
  EXPECT_EQ(newYork.local(at("2026-11-28T19:05:33Z")), (LocalTime{2026, 11, 28, 14, 5, 33, 7}));
  EXPECT_EQ(newYork.iso8601String(at("2026-11-28T19:05:33Z")), "2026-11-28T14:05:33-05:00");
  // 02:15 is skipped on this morning, so it becomes 03:15 at offset -4, or 07:15 in UTC.
  EXPECT_EQ(newYork.instant({2026, 3, 8, 2, 15, 0}), at("2026-03-08T07:15:00Z"));

  // Mexico City has kept standard time all year since 2023; ICU's built-in rules predate that.
  TimeZone mexico = zone("America/Mexico_City");
  Timestamp summer = at("2023-06-01T12:00:00Z");
  EXPECT_EQ(mexico.offset(summer), -6h);
  // The formatted hour must agree with offset() and iso8601String, so formatting can't rely on
  // ICU's own rules for the zone.
  EXPECT_EQ(mexico.format(summer, "HH:mm", "en_US"), "06:00");
  EXPECT_EQ(mexico.iso8601String(summer), "2023-06-01T06:00:00-06:00");
}

TEST(TimeZone, ComesFromTzOnEveryCall) {
  {
    testing::ScopedEnvironment tz("TZ", "Europe/Berlin");
    EXPECT_EQ(TimeZone::current().name(), "Europe/Berlin");
  }
  {
    testing::ScopedEnvironment tz("TZ", "America/New_York");
    EXPECT_EQ(TimeZone::current().name(), "America/New_York");
  }
  {
    // A leading colon is allowed in TZ by POSIX and isn't part of the zone's name.
    testing::ScopedEnvironment tz("TZ", ":Europe/Berlin");
    EXPECT_EQ(TimeZone::current().name(), "Europe/Berlin");
    EXPECT_TRUE(TimeZone::current().unknownZoneId().empty());
  }
  {
    // A full path into the system's zone folder is cut down to the name below it.
    testing::ScopedEnvironment tz("TZ", ":/usr/share/zoneinfo/America/New_York");
    EXPECT_EQ(TimeZone::current().name(), "America/New_York");
  }
  {
    // An empty TZ is a valid way to ask for UTC, so nothing is reported as unknown.
    testing::ScopedEnvironment tz("TZ", "");
    EXPECT_EQ(TimeZone::current().name(), "UTC");
    EXPECT_TRUE(TimeZone::current().unknownZoneId().empty());
  }
  {
    testing::ScopedEnvironment tz("TZ", nullptr);
    // Which zone this is depends on the machine, so the test asks just for some name.
    TimeZone system = TimeZone::current();
    EXPECT_FALSE(system.name().empty());
    EXPECT_TRUE(system.unknownZoneId().empty());
  }
}

TEST(TimeZone, AnUnknownZoneBecomesUtcVisibly) {
  // A rule written out in POSIX form is treated as unknown as well; zones have to be given by
  // name.
  for (const char* value :
       {"Mars/Olympus_Mons", ":Nowhere", "/tmp/zone", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    testing::ScopedEnvironment tz("TZ", value);
    TimeZone current = TimeZone::current();
    EXPECT_EQ(current.name(), "UTC") << value;
    // The value is kept as it was given, less a leading colon, so that it can be shown.
    EXPECT_EQ(current.unknownZoneId(), std::string(value).substr(value[0] == ':' ? 1 : 0));
    EXPECT_EQ(current.offset(at("2026-07-01T12:00:00Z")), 0s);
    EXPECT_EQ(current.iso8601String(at("2026-07-01T12:00:00Z")), "2026-07-01T12:00:00Z");
  }
  EXPECT_FALSE(TimeZone::named("Mars/Olympus_Mons").has_value());
  EXPECT_FALSE(TimeZone::named("../../../etc/passwd").has_value());
}

TEST(TimeZone, FormatsInTheLocaleWithTheSystemsOffset) {
  TimeZone berlin = zone("Europe/Berlin");
  Timestamp t = at("2026-07-01T12:05:09Z");
  EXPECT_EQ(berlin.format(t, "EEEE d LLLL yyyy HH:mm:ss", "en_US"),
            "Wednesday 1 July 2026 14:05:09");
  EXPECT_EQ(berlin.format(t, "EEEE d. MMMM yyyy", "de_DE"), "Mittwoch 1. Juli 2026");
  EXPECT_EQ(berlin.format(t, "yyyy-MM-dd'T'HH:mm:ssxxx", "en_US_POSIX"),
            "2026-07-01T14:05:09+02:00");
  EXPECT_EQ(berlin.format(t, DateStyle::mediumStyle, DateStyle::none, "en_US"), "Jul 1, 2026");
  EXPECT_EQ(berlin.format(t, DateStyle::longStyle, DateStyle::none, "de_DE"), "1. Juli 2026");
  // With neither a date nor a time asked for, the result is empty.
  EXPECT_EQ(berlin.format(t, DateStyle::none, DateStyle::none, "en_US"), "");
  EXPECT_EQ(TimeZone::utc().format(t, "HH:mm z", "en_US"), "12:05 GMT");

  {
    // Without a locale argument the language comes from the environment, here LC_TIME.
    testing::ScopedEnvironment lcTime("LC_TIME", "de_DE.UTF-8");
    EXPECT_EQ(berlin.format(t, "LLLL"), "Juli");
  }
  {
    testing::ScopedEnvironment lang("LANG", "C");
    // LC_TIME would take precedence over LANG, so it has to be cleared for the C locale to count,
    // which gives English names.
    testing::ScopedEnvironment lcTime("LC_TIME", nullptr);
    EXPECT_EQ(berlin.format(t, "MMMM"), "July");
  }
}

}  // namespace
}  // namespace brindlet
