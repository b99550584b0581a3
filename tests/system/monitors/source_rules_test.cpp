// What the always-on sources report for a reading, given what they saw before.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "monitors/source_rules.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using SourceRules::clockTicked;

// Calls the rule functions directly with made-up readings and compares the events they return, so
// no timer, port or executor is involved. Apart from the pure minute calculation, the rules keep
// their memory in a variable that the caller owns and passes in: each call compares the new
// reading with it and then updates it. The order of calls within a test is therefore part of the
// test. The same fixed moment goes into the calls and into the expected events.
const Timestamp at = Timestamp(1'700'000'000s);

TriggerEvent event(std::string type, Value::Dict payload) {
  return TriggerEvent(std::move(type), std::move(payload), at);
}

// The weekday is passed in by hand and not worked out from the date, so it has to be kept in step:
// Monday 9 March 2026 goes with 2, the Tuesday after it with 3.
LocalTime clock(int year, int month, int day, int hour, int minute, int weekday) {
  return {.year = year, .month = month, .day = day, .hour = hour, .minute = minute,
          .weekday = weekday};
}

TEST(MinuteClock, EmitsTimeThenIntervalOncePerMinute) {
  // No minute of the day is -1, so the first reading counts as a new minute.
  int last = -1;
  const Value::Dict payload = {{"time", "09:59"}, {"date", "2026-03-09"}, {"weekday", 2}};
  EXPECT_EQ(clockTicked(last, clock(2026, 3, 9, 9, 59, 2), at),
            (std::vector{event("time", payload), event("interval", payload)}));
  // The first call has stored the minute in `last`, so the same minute read again gives nothing.
  EXPECT_TRUE(clockTicked(last, clock(2026, 3, 9, 9, 59, 2), at).empty());
}

TEST(MinuteClock, MidnightAndAClockSetBackCountAsNewMinutes) {
  int last = -1;
  // Called only to leave 23:59 in `last`; its events don't matter here.
  clockTicked(last, clock(2026, 3, 9, 23, 59, 2), at);
  const std::vector<TriggerEvent> midnight = clockTicked(last, clock(2026, 3, 10, 0, 0, 3), at);
  ASSERT_EQ(midnight.size(), 2u);
  EXPECT_EQ(midnight[0].payload(),
            (Value::Dict{{"time", "00:00"}, {"date", "2026-03-10"}, {"weekday", 3}}));

  // Set back by an hour: the earlier time is reported again.
  const std::vector<TriggerEvent> setBack = clockTicked(last, clock(2026, 3, 9, 23, 0, 2), at);
  // `last` holds midnight and the new reading is 23:00 the day before. A rule that waited for a
  // later time would stay silent here; any different minute has to count.
  ASSERT_EQ(setBack.size(), 2u);
  EXPECT_EQ(setBack[1].payload().at("time"), Value("23:00"));
}

TEST(MinuteClock, AimsAtTheNextWholeMinute) {
  EXPECT_EQ(SourceRules::nextWholeMinute(Timestamp(600s) + 300ms), Timestamp(660s));
  // A moment exactly on a minute still moves a full minute on, 600 s to 660 s. Returning 600 s
  // would aim the clock at a minute it has already reached.
  EXPECT_EQ(SourceRules::nextWholeMinute(Timestamp(600s)), Timestamp(660s));
}

TEST(WiFi, ComparesWithTheNetworkLastSeen) {
  using Ssid = std::optional<std::string>;
  struct Case {
    Ssid last, current;
    std::vector<Value::Dict> payloads;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}},
      {"A", std::nullopt, {{{"event", "disconnected"}, {"ssid", ""}, {"previousSSID", "A"}}}},
      {std::nullopt, "B", {{{"event", "connected"}, {"ssid", "B"}, {"previousSSID", ""}}}},
      {"A", "A", {}},
      {"A",
       "B",
       {{{"event", "disconnected"}, {"ssid", ""}, {"previousSSID", "A"}},
        {{"event", "connected"}, {"ssid", "B"}, {"previousSSID", "A"}}}},
  };
  for (const Case& c : cases) {
    // Works on a copy, because the call overwrites its argument and the failure message below
    // still needs the starting value.
    Ssid last = c.last;
    std::vector<Value::Dict> payloads;
    for (const TriggerEvent& e : SourceRules::wifiChecked(last, c.current, at)) {
      EXPECT_EQ(e.type(), "wifi");
      payloads.push_back(e.payload());
    }
    EXPECT_EQ(payloads, c.payloads) << c.last.value_or("-") << " -> " << c.current.value_or("-");
    // The reading is stored in each case, also when it is no network or when nothing was reported.
    EXPECT_EQ(last, c.current);
  }
}

TEST(Power, TheFirstReadingIsTheBaselineAndBatteryComesBeforePower) {
  std::optional<SystemState::Power> last;
  EXPECT_TRUE(SourceRules::powerChecked(last, {false, 56}, at).empty());
  // One reading changes both the level, 56 to 57, and the plug, so two events come out of a single
  // call.
  EXPECT_EQ(SourceRules::powerChecked(last, {true, 57}, at),
            (std::vector{event("battery", {{"level", 57}, {"previousLevel", 56}}),
                         event("power", {{"event", "pluggedIn"}, {"batteryLevel", 57}})}));
  EXPECT_TRUE(SourceRules::powerChecked(last, {true, 57}, at).empty());
}

TEST(Power, WithoutABatteryThereIsNoBatteryEventAndTheLevelIsNull) {
  // The outer optional says whether there was a reading at all, the inner one whether there is a
  // battery. Here there is a reading, so the change of plug is reported.
  std::optional<SystemState::Power> last = SystemState::Power{true, std::nullopt};
  EXPECT_EQ(SourceRules::powerChecked(last, {false, std::nullopt}, at),
            (std::vector{event("power", {{"event", "unplugged"}, {"batteryLevel", nullptr}})}));
}

TEST(Displays, OneEventForSeveralScreensAtOnce) {
  int count = 1;
  // Going from 1 to 3 gives one event that carries the new total, not one for each added screen.
  EXPECT_EQ(SourceRules::screensCounted(count, 3, at),
            (std::vector{event("display", {{"event", "connected"}, {"count", 3}})}));
  EXPECT_TRUE(SourceRules::screensCounted(count, 3, at).empty());
  EXPECT_EQ(SourceRules::screensCounted(count, 1, at),
            (std::vector{event("display", {{"event", "disconnected"}, {"count", 1}})}));
}

TEST(Idle, TicksWhileAwayAndReportsTheLastMeasurementOnReturn) {
  double last = 0;
  // Under a minute nothing is reported, but the 50 is stored and comes back as
  // `previousIdleSeconds` in the next call.
  EXPECT_TRUE(SourceRules::idleChecked(last, 50, at).empty());
  EXPECT_EQ(SourceRules::idleChecked(last, 90, at),
            (std::vector{event("idle", {{"event", "tick"},
                                        {"idleSeconds", 90},
                                        {"previousIdleSeconds", 50},
                                        {"awayMinutes", 2}})}));  // 1.5 rounds up
  // Its own event is ignored; the call leaves 119.6 in `last`. The return below reports that value
  // rounded: 120 seconds, and 119.6 / 60 = 1.99, so 2 minutes.
  SourceRules::idleChecked(last, 119.6, at);
  EXPECT_EQ(SourceRules::idleChecked(last, 3, at),
            (std::vector{event("idle", {{"event", "returned"},
                                        {"awaySeconds", 120},
                                        {"awayMinutes", 2}})}));
  // From 3 to 13 the time only grows and is still below a minute: neither a return nor a tick.
  EXPECT_TRUE(SourceRules::idleChecked(last, 13, at).empty());
}

TEST(Idle, AReturnAfterLessThanAMinuteIsQuiet) {
  double last = 59;
  EXPECT_TRUE(SourceRules::idleChecked(last, 2, at).empty());
}

TEST(Network, WordsForEachChangeAfterTheFirstReading) {
  std::optional<std::string> last;
  // `last` is captured by reference, so each call is compared with the one before it, and the
  // expectations below form one chain.
  const auto change = [&](const std::string& connection) {
    const std::vector<TriggerEvent> events = SourceRules::networkChanged(last, connection, at);
    return events.empty() ? std::string("-") : events[0].payload().at("event").stringValue();
  };
  EXPECT_EQ(change("wifi"), "-");
  EXPECT_EQ(change("wifi"), "-");
  EXPECT_EQ(change("ethernet"), "changed");
  EXPECT_EQ(change("none"), "offline");
  EXPECT_EQ(change("wifi"), "online");
}

}  // namespace
}  // namespace brindlet
