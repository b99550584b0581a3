/*
 * Checks that ZoneRules finds a zone by name, gives the UTC offset in force at an instant, and
 * refuses bad names and damaged data with a null pointer. The expected offsets rest on the
 * system's zone files under /usr/share/zoneinfo, which the tests also read directly to cut and
 * alter their bytes.
 */
#include "base/zone_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "base/time.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

std::int64_t unixSeconds(const char* iso) {
  return std::chrono::floor<std::chrono::seconds>(parseIso8601(iso).value().time_since_epoch()).count();
}

// A missing file gives an empty string, which the size check in the test that uses it turns into a
// failure.
std::string zoneFile(const char* id) {
  std::ifstream file(std::string("/usr/share/zoneinfo/") + id, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ZoneRules, ReadsTheOffsetInForceAtEachInstant) {
  auto berlin = ZoneRules::named("Europe/Berlin");
  ASSERT_NE(berlin, nullptr);
  EXPECT_EQ(berlin, ZoneRules::named("Europe/Berlin"));  // read once
  EXPECT_EQ(berlin->offsetAt(unixSeconds("1850-01-01T00:00:00Z")), 3208s);  // local mean time
  EXPECT_EQ(berlin->offsetAt(unixSeconds("2026-01-15T12:00:00Z")), 1h);
  EXPECT_EQ(berlin->offsetAt(unixSeconds("2026-07-15T12:00:00Z")), 2h);
  // Summer time ends at 01:00 UTC on this day, so these two instants, one second apart, lie on
  // either side of the change.
  EXPECT_EQ(berlin->offsetAt(unixSeconds("2026-10-25T00:59:59Z")), 2h);
  EXPECT_EQ(berlin->offsetAt(unixSeconds("2026-10-25T01:00:00Z")), 1h);

  auto utc = ZoneRules::named("UTC");
  ASSERT_NE(utc, nullptr);
  EXPECT_EQ(utc->offsetAt(unixSeconds("2026-07-15T12:00:00Z")), 0s);
  auto kolkata = ZoneRules::named("Asia/Kolkata");
  ASSERT_NE(kolkata, nullptr);
  EXPECT_EQ(kolkata->offsetAt(unixSeconds("2026-07-15T12:00:00Z")), 5h + 30min);
}

TEST(ZoneRules, NamesOnlyZonesInsideTheZoneFolder) {
  // Covers absolute paths, dot segments, empty segments, a folder, a file that holds no zone data,
  // and a stray newline after a good name.
  for (const char* id : {"", "/etc/passwd", "../../../etc/passwd", "Europe/../Europe/Berlin", "Europe//Berlin",
                         "Europe/", "./UTC", "Mars/Olympus_Mons", "Europe", "zone.tab", "Europe/Berlin\n"}) {
    EXPECT_EQ(ZoneRules::named(id), nullptr) << id;
  }
}

TEST(ZoneRules, RefusesWhatIsNotWholeZoneData) {
  const std::string berlin = zoneFile("Europe/Berlin");
  ASSERT_GT(berlin.size(), 1000u);
  EXPECT_NE(ZoneRules::fromBytes(berlin), nullptr);
  // Cut anywhere inside its data (before the closing TZ rule), a file is refused, never read past
  // its end.
  const std::size_t footer = berlin.rfind('\n', berlin.size() - 2);
  // The search for footer starts before the final newline, so it finds the one that opens the
  // closing rule. Each shorter length drops at least that newline.
  for (std::size_t size = 0; size < footer; ++size) {
    EXPECT_EQ(ZoneRules::fromBytes(std::string_view(berlin).substr(0, size)), nullptr) << size;
  }
  EXPECT_EQ(ZoneRules::fromBytes("TZif2" + std::string(100, '\0')), nullptr);
  // The 5 and 15 bytes fill the first 20 of the header; the 24 bytes after them are its six
  // four-byte counts, here all at their maximum. Sizes worked out from them must not pass as
  // fitting the data.
  EXPECT_EQ(ZoneRules::fromBytes("TZif2" + std::string(15, '\0') + std::string(24, '\xff') + berlin), nullptr);
  EXPECT_EQ(ZoneRules::fromBytes("Zone" + berlin.substr(4)), nullptr);
}

}  // namespace
}  // namespace brindlet
