/*
 * Covers the conversion between times of day and minutes since midnight, the test whether a minute
 * lies in a window, and the matching of a weekday against chosen days. The tables hold mainly the
 * odd input: missing digits, empty parts, values out of range and lists with unusable entries.
 */
#include "logic/clock.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

TEST(Clock, ReadsTimesOfDay) {
  // Hours times 60 plus minutes, so "7:5" is 7 * 60 + 5 = 425. Empty parts between colons are
  // skipped, which makes "12::30" the same as "12:30", but exactly two numbers must remain.
  // Spaces, stray letters and numbers too large to read give no time.
  const struct {
    const char* text;
    std::optional<int> minutes;
  } cases[] = {
      {"00:00", 0},         {"23:59", 1439},      {"7:5", 425},         {"07:05", 425},
      {"+9:05", 545},       {"12::30", 750},      {":12:30", 750},      {"24:00", std::nullopt},
      {"12:60", std::nullopt}, {"12", std::nullopt}, {"1:2:3", std::nullopt},
      {" 9:30", std::nullopt}, {"9:3a", std::nullopt}, {"-1:30", std::nullopt},
      {"9:-5", std::nullopt},  {"", std::nullopt},     {"99999999999999999999:00", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Clock::minutes(c.text), c.minutes) << c.text;
}

TEST(Clock, WritesTimesOfDay) {
  // Minutes past the end of a day wrap round: 1500 - 1440 = 60, which is written 01:00.
  const struct {
    int minutes;
    const char* text;
  } cases[] = {{0, "00:00"}, {61, "01:01"}, {425, "07:05"}, {1439, "23:59"}, {1440, "00:00"},
               {1500, "01:00"}};
  for (const auto& c : cases) EXPECT_EQ(Clock::format(c.minutes), c.text) << c.minutes;
}

TEST(Clock, TestsWindows) {
  // From 22:00 to 6:00, so the start (1320) is greater than the end (360) and the window runs
  // across midnight. The start belongs to a window and the end does not.
  const int night[] = {22 * 60, 6 * 60};
  EXPECT_TRUE(Clock::isWithin(23 * 60, night[0], night[1]));
  EXPECT_TRUE(Clock::isWithin(5 * 60 + 59, night[0], night[1]));
  EXPECT_TRUE(Clock::isWithin(22 * 60, night[0], night[1]));
  EXPECT_FALSE(Clock::isWithin(6 * 60, night[0], night[1]));
  EXPECT_FALSE(Clock::isWithin(12 * 60, night[0], night[1]));
  EXPECT_TRUE(Clock::isWithin(9 * 60, 9 * 60, 17 * 60));
  EXPECT_FALSE(Clock::isWithin(17 * 60, 9 * 60, 17 * 60));
  // Equal ends mean the whole day, not an empty window.
  EXPECT_TRUE(Clock::isWithin(3, 600, 600));
}

TEST(Clock, MatchesChosenWeekdays) {
  // A choice with no usable day in it matches whatever the weekday, so "abc" alone matches 4. Once
  // one entry is usable it decides: "abc" with 5 matches 5 but not 4. Text is split at line breaks
  // and not at commas, and 2.9 counts as 2.
  const struct {
    Value chosen;
    int weekday;
    bool matches;
  } cases[] = {
      {Value::List{}, 4, true},
      {Value(), 4, true},
      {Value(""), 4, true},
      {Value::list({2, 3, 4}), 3, true},
      {Value::list({2, 3, 4}), 1, false},
      {Value("1\n7"), 1, true},
      {Value("1\n7"), 7, true},
      {Value("1\n7"), 4, false},
      {Value::list({2.9}), 2, true},
      {Value::list({"abc", 5}), 5, true},
      {Value::list({"abc", 5}), 4, false},
      {Value::list({"abc"}), 4, true},
      {Value("2,3"), 4, true},
      {Value::list({" 3 ", true}), 1, true},
      {Value(6), 6, true},
      {Value::list({Value::List{2}, Value::dict({{"a", 2}})}), 5, true},
      // Numbers that cannot be a day at all are dropped like other unusable entries.
      {Value::list({"1e300", 2}), 2, true},
      {Value::list({"1e300", "inf", "-inf", "nan"}), 3, true},
      {Value::list({1e300, -1e300}), 3, true},
      {Value::list({"inf", 4}), 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Clock::weekdayMatches(c.chosen, c.weekday), c.matches)
        << c.chosen.jsonString() << " on " << c.weekday;
  }
}

}  // namespace
}  // namespace brindlet
