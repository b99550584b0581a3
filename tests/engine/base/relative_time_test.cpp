/*
 * Checks the words relativeTime gives for a table of distances from one fixed moment, in the past
 * and in the future, for three styles.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "base/relative_time.h"
#include "engine/base/scoped_environment.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// The editor and the settings say "now" and "yesterday" where the activity report and the tray
// keep numbers.
TEST(RelativeTime, NamesTheNearDaysOnlyInTheNamedStyle) {
  // Yesterday and tomorrow depend on where a day begins, so the zone is pinned.
  testing::ScopedEnvironment tz("TZ", "UTC");
  const Timestamp now = Timestamp() + 20'000 * 24h + 15h;
  struct Case {
    // Negative values lie ahead: now is 15:00, so -2h means 17:00 on the same day.
    std::chrono::seconds ago;
    RelativeStyle style;
    const char* text;
  };
  const Case cases[] = {
      {0s, RelativeStyle::named, "now"},
      {0s, RelativeStyle::numeric, "in 0 seconds"},
      {24h, RelativeStyle::named, "yesterday"},
      {24h, RelativeStyle::numeric, "1 day ago"},
      {3min, RelativeStyle::named, "3 minutes ago"},
      {3min, RelativeStyle::numericNarrow, "3m ago"},
      {3 * 24h, RelativeStyle::named, "3 days ago"},
      {-24h, RelativeStyle::named, "tomorrow"},
      {-2h, RelativeStyle::named, "in 2 hours"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(relativeTime(now - c.ago, now, c.style), c.text) << c.ago.count() << " s";
  }
}

}  // namespace
}  // namespace brindlet
