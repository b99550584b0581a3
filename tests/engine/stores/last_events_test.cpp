/*
 * Checks how LastEvents holds the latest event per macro id, in memory and in its file. Events go
 * in through record() and leave through keepOnly(); a store given a file passes its changes to the
 * saver that TestFiles owns. Tests of what was saved therefore flush that saver, then read the
 * file's text or open a second LastEvents on the same path. Fixture files opened with a null saver
 * cover loading alone.
 */
#include "stores/last_events.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "engine/stores/store_test_support.h"
#include "engine/text/repeated_text.h"
#include "model/json.h"
#include "support/temp_dir.h"
#include "text/text.h"

namespace brindlet {
namespace {

using testing::at;
using testing::fixture;
using testing::fixtureText;
using testing::TempDir;

const Uuid& first = testing::fixtureMacro1;
const Uuid& second = testing::fixtureMacro2;

using testing::repeated;

TEST(LastEventsTest, FileIsCompactSortedWithWholeSecondDatesAndNullForNonFinite) {
  TempDir dir;
  const auto file = dir / "Brindlet" / "last-events.json";
  testing::TestFiles files;
  LastEvents events(files(file));
  // The .7 of a second given here is cut, not rounded: the reloaded date is 10:00:00, where
  // rounding would give 10:00:01.
  events.record({{"url", Value("https://example.com/x")}, {"n", Value(2.5)}}, second,
                at("2026-03-01T10:00:00Z") + std::chrono::milliseconds(700));
  events.record({{"type", Value("timer")},
                 {"late", Value(std::numeric_limits<double>::infinity())}},
                first, at("2026-03-01T09:00:00Z"));
  EXPECT_EQ(files.saved(file), fixtureText("last-events.json"));

  files.saver->flush();
  LastEvents reloaded(files(file));
  ASSERT_TRUE(reloaded.event(second));
  EXPECT_EQ(reloaded.event(second)->date, at("2026-03-01T10:00:00Z"));
  // Infinity has no JSON form, so it comes back as null while its key stays.
  EXPECT_EQ(reloaded.event(first)->values.at("late"), Value(nullptr));

  // The non-finite number did not stop later saves.
  events.keepOnly({second});
  files.saver->flush();
  EXPECT_FALSE(LastEvents(files(file)).event(first));
}

// The limit is 4000 characters, as a reader sees them. An "e" with its combining accent counts as
// one, so the accented text of 4001 loses one whole pair and keeps 8000 scalars; a cut by scalars
// would keep only half as many letters. A text of exactly 4000 stays as it is, and so does a
// longer one inside a list.
TEST(LastEventsTest, CutsOnlyLongTextsDirectlyAmongTheValues) {
  LastEvents events;
  const std::string accented = repeated("e\u0301", 4001);  // 4001 characters, 8002 scalars
  const std::string exact = repeated("a", 4000);
  const std::string inList = repeated("b", 10000);
  events.record({{"long", Value(accented)}, {"exact", Value(exact)},
                 {"list", Value::list({Value(inList)})}},
                first, at("2026-01-01T00:00:00Z"));
  const Value::Dict stored = events.event(first)->values;
  EXPECT_EQ(text::characterCount(*stored.at("long").stringPayload()), 4000u);
  EXPECT_EQ(stored.at("long"), Value(repeated("e\u0301", 4000)));
  EXPECT_EQ(stored.at("exact"), Value(exact));
  EXPECT_EQ(stored.at("list"), Value::list({Value(inList)}));
}

TEST(LastEventsTest, KeepsTheLatestEventPerMacroAndForgetsOthersOnlyWhenAsked) {
  TempDir dir;
  const auto file = dir / "last-events.json";
  testing::TestFiles files;
  LastEvents events(files(file));
  EXPECT_FALSE(events.event(first));
  events.record({{"a", Value(1)}}, first, at("2026-01-01T00:00:00Z"));
  events.record({{"a", Value(2)}}, first, at("2026-01-02T00:00:00Z"));
  // The second record replaces both the values and the date of the first.
  EXPECT_EQ(events.event(first),
            (LastEvents::Event{{{"a", Value(2)}}, at("2026-01-02T00:00:00Z")}));

  // With the flush done, no waiting write can bring the file back after its removal, so a file
  // found later must come from keepOnly(). Naming every recorded macro drops nothing and writes
  // nothing, even though the list also holds an id without an event.
  files.saver->flush();
  std::filesystem::remove(file);
  events.keepOnly({first, second});
  EXPECT_FALSE(files.exists(file));
  // An empty list drops the one event, which is a change, so the file is written again as an empty
  // object.
  events.keepOnly({});
  EXPECT_EQ(files.saved(file), "{}");
  EXPECT_FALSE(events.event(first));
}

TEST(LastEventsTest, WithoutAFileNeverTouchesTheDisk) {
  TempDir dir;
  LastEvents events;
  events.record({{"a", Value(1)}}, first, at("2026-01-01T00:00:00Z"));
  events.keepOnly({});
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(LastEventsTest, ReadsKeysInEitherCaseAndDropsKeysThatAreNoIds) {
  LastEvents events(SavedFile{fixture("last-events-keys.json"), nullptr});
  ASSERT_TRUE(events.event(first));
  EXPECT_EQ(events.event(first)->values.at("from"), Value("upper"));
  EXPECT_EQ(events.event(second)->values.at("from"), Value("lower"));
}

TEST(LastEventsTest, OneIncompleteEntryEmptiesTheWholeFile) {
  // Both macros are looked up because a single bad entry must also cost the other macro its event.
  for (const char* name : {"last-events-missing-date.json", "last-events-fraction-date.json"}) {
    LastEvents events(SavedFile{fixture(name), nullptr});
    EXPECT_FALSE(events.event(first)) << name;
    EXPECT_FALSE(events.event(second)) << name;
  }
}

TEST(LastEventsTest, RecordsFromManyThreadsAndKeepsTheLatestSnapshotOnDisk) {
  TempDir dir;
  const auto file = dir / "last-events.json";
  testing::TestFiles files;
  LastEvents events(files(file));
  // The ids are complete before any thread starts and are only read afterwards, so the threads
  // share them without a lock.
  std::vector<Uuid> ids(40);
  for (Uuid& id : ids) id = Uuid::random();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // Thread t takes t, t + 4, t + 8 and so on, ten ids each, with none shared. The lookup asks
      // for the next thread's id, so reads run among writes; its result goes unchecked since that
      // event may not be recorded yet.
      for (int i = t; i < 40; i += 4) {
        events.record({{"n", Value(i)}}, ids[i], at("2026-01-01T00:00:00Z"));
        events.event(ids[(i + 1) % 40]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // After the joins every record has been made, so the file must hold all 40 events; an older
  // snapshot written last would lack some.
  files.saver->flush();
  LastEvents reloaded(files(file));
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(reloaded.event(ids[i])) << i;
    EXPECT_EQ(reloaded.event(ids[i])->values.at("n"), Value(i));
  }
}

}  // namespace
}  // namespace brindlet
