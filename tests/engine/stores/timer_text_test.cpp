/*
 * Checks the texts made from lengths of time, the reading of time units and the arithmetic of a
 * running timer. The functions take plain values and share no state, so most cases are tables of
 * an input and its expected result, with the input printed on failure.
 */
#include "stores/timer_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stores/running_timer.h"
#include "stores/time_unit.h"

namespace brindlet {
namespace {

// Rounding up comes before the choice of unit: 59.2 becomes 60 seconds and so "1m", 61 becomes 2
// minutes, and 3541 becomes 60 minutes and so "1h". Negative lengths and NaN count as nothing
// left.
TEST(TimerTextTest, RoundsUpAndSwitchesUnitsAtTheMinuteAndTheHour) {
  const std::vector<std::tuple<double, std::string, std::string>> cases = {
      {0, "0s", "0 sec left"},
      {-3, "0s", "0 sec left"},
      {std::nan(""), "0s", "0 sec left"},
      {30, "30s", "30 sec left"},
      {59, "59s", "59 sec left"},
      {59.2, "1m", "1 min left"},
      {61, "2m", "2 min left"},
      {3540, "59m", "59 min left"},
      {3541, "1h", "1 hr left"},
      {3600, "1h", "1 hr left"},
      {3601, "1h 1m", "1 hr 1 min left"},
      {7200 + 5 * 60, "2h 5m", "2 hr 5 min left"},
  };
  for (const auto& [seconds, shortText, left] : cases) {
    EXPECT_EQ(TimerText::shortText(seconds), shortText) << seconds;
    EXPECT_EQ(TimerText::left(seconds), left) << seconds;
  }
}

TEST(TimeUnitTest, RawValuesMatchExactly) {
  EXPECT_EQ(timeUnitFromRaw("hours"), TimeUnit::hours);
  EXPECT_EQ(timeUnitFromRaw("Hours"), std::nullopt);
  EXPECT_EQ(durationOf(2, "hours", TimeUnit::minutes), 7200);
  // "Hours" isn't a raw value, so the fallback unit applies: 2 * 60.
  EXPECT_EQ(durationOf(2, "Hours", TimeUnit::minutes), 120);
  EXPECT_EQ(durationOf(1.5, "seconds", TimeUnit::minutes), 1.5);
  EXPECT_EQ(timeUnitChoices(), (std::vector<Choice>{{"seconds", "Seconds", std::nullopt},
                                                    {"minutes", "Minutes", std::nullopt},
                                                    {"hours", "Hours", std::nullopt}}));
}

// The largest unit that divides the length evenly is used: 5400 is no whole number of hours, so it
// reads as 90 minutes, and 90 stays in seconds. Zero is the exception and is given in seconds.
TEST(TimeUnitTest, DescribesWholeHoursAndMinutesAsSuch) {
  const std::vector<std::pair<double, std::string>> cases = {
      {3600, "1 hour"},       {7200, "2 hours"},      {5400, "90 minutes"},
      {60, "1 minute"},       {90, "90 seconds"},     {1.5, "1.5 seconds"},
      {1, "1 second"},        {0, "0 seconds"},       {3600.5, "3600.5 seconds"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(describeDuration(seconds), text) << seconds;
}

TEST(RunningTimerTest, LengthAndRemainingTime) {
  const Timestamp start = std::chrono::system_clock::from_time_t(1'800'000'000);
  const RunningTimer timer{"Tea", start, start + std::chrono::seconds(90), ""};
  EXPECT_EQ(timer.length(), 90);
  EXPECT_EQ(timer.remaining(start + std::chrono::seconds(30)), 60);
  // Past its end a timer has zero left, not a negative time.
  EXPECT_EQ(timer.remaining(start + std::chrono::seconds(200)), 0);
  EXPECT_EQ(RunningTimer::key(" \tTÉA\n"), "téa");

  // Read from a file, a timer may run from one end of the clock to the other.
  const Timestamp first = *parseIso8601("0001-01-01T00:00:00Z");
  const Timestamp last = *parseIso8601("9999-12-31T23:59:59Z");
  const RunningTimer forever{"Tea", first, last, ""};
  // Where the clock counts 64-bit nanoseconds, its whole range is about 1.84e10 seconds, twice
  // what a signed difference can hold. Subtracting the ends as ticks would overflow.
  EXPECT_GT(forever.length(), 1.8e10);
  EXPECT_GT(forever.remaining(first), 1.8e10);
  // Starts after it ends. The huge negative difference must give zero and not wrap round to a
  // positive one.
  EXPECT_EQ(RunningTimer({"Tea", last, first, ""}).remaining(last), 0);
}

}  // namespace
}  // namespace brindlet
