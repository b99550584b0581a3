/*
 * Pins down how ended runs are tallied per macro and how the tallies survive their trip through a
 * JSON file. countsTowardsUsage is the filter, MacroUsage::count adds one run to a tally without
 * applying that filter, and UsageStore saves and loads the map from macro id to tally. The record
 * helper builds the runs for the first two tests; the store tests use temporary folders and
 * fixtures instead.
 */
#include "stores/usage_store.h"

#include <gtest/gtest.h>

#include "engine/stores/store_test_support.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::at;
using testing::fixture;
using testing::fixtureText;
using testing::TempDir;
using testing::TestFiles;

using testing::fixtureMacro1;
using testing::fixtureMacro2;

// Without seconds the record has no endedAt, which stands for a run that hasn't ended. The cast is
// needed because a double duration doesn't convert implicitly to the clock's integer ticks.
RunRecord record(RunStatus status, std::optional<double> seconds, bool dryRun = false) {
  RunRecord r;
  r.status = status;
  r.startedAt = at("2026-05-01T12:00:00Z");
  if (seconds) {
    r.endedAt = r.startedAt + std::chrono::duration_cast<Timestamp::duration>(
                                  std::chrono::duration<double>(*seconds));
  }
  r.isDryRun = dryRun;
  return r;
}

TEST(MacroUsageTest, OnlyEndedRealRunsWithAnOutcomeCount) {
  EXPECT_TRUE(countsTowardsUsage(record(RunStatus::success, 1)));
  EXPECT_TRUE(countsTowardsUsage(record(RunStatus::failed, 1)));
  EXPECT_TRUE(countsTowardsUsage(record(RunStatus::cancelled, 1)));
  EXPECT_FALSE(countsTowardsUsage(record(RunStatus::success, 1, true)));
  EXPECT_FALSE(countsTowardsUsage(record(RunStatus::success, std::nullopt)));
  // These statuses are refused even though the record has an end time, so the status alone rules
  // them out.
  for (RunStatus status : {RunStatus::running, RunStatus::skipped, RunStatus::dropped,
                           RunStatus::rateLimited, RunStatus::held}) {
    EXPECT_FALSE(countsTowardsUsage(record(status, 1))) << rawValue(status);
  }
}

TEST(MacroUsageTest, CountsRunsFailuresLastRunAndTime) {
  MacroUsage usage;
  EXPECT_EQ(usage.averageSeconds(), std::nullopt);
  const RunRecord failed = record(RunStatus::failed, 2.5);
  usage.count(failed);
  EXPECT_EQ(usage, (MacroUsage{1, 1, failed.endedAt, 2.5}));
  EXPECT_EQ(usage.averageSeconds(), 2.5);

  const RunRecord unended = record(RunStatus::success, std::nullopt);
  usage.count(unended);
  // count takes the run although countsTowardsUsage would refuse it: the last run falls back to
  // startedAt and no time is added. The average still divides by both runs, 2.5 / 2 = 1.25.
  EXPECT_EQ(usage, (MacroUsage{2, 1, unended.startedAt, 2.5}));
  EXPECT_EQ(usage.averageSeconds(), 1.25);
}

TEST(UsageStoreTest, FileIsCompactWithDatesAsSecondsSince2001) {
  TempDir dir;
  TestFiles files;
  UsageStore store(files(dir / "Brindlet" / "usage.json"));
  EXPECT_TRUE(store.load().empty());
  const std::map<Uuid, MacroUsage> usage{
      {fixtureMacro2, MacroUsage{3, 1, at("2001-01-01T00:01:40Z") + std::chrono::milliseconds(500), 7.25}},
      {fixtureMacro1, MacroUsage{1, 0, std::nullopt, 0.5}}};
  store.save(usage);
  // The fixture fixes the exact bytes, so key order and number format matter too. The date given
  // above lies 100.5 seconds after the start of 2001.
  EXPECT_EQ(files.saved(store.file()), fixtureText("usage.json"));
  EXPECT_EQ(store.load(), usage);
}

TEST(UsageStoreTest, ReadsKeysInEitherCaseAndDropsKeysThatAreNoIds) {
  const auto usage = UsageStore(TestFiles()(fixture("usage-keys.json"))).load();
  ASSERT_EQ(usage.size(), 2u);
  EXPECT_EQ(usage.at(fixtureMacro1).runs, 1);
  EXPECT_EQ(usage.at(fixtureMacro2).runs, 2);
}

TEST(UsageStoreTest, OneIncompleteEntryEmptiesTheWholeFile) {
  for (const char* name : {"usage-missing-runs.json", "usage-fractional-runs.json"}) {
    TempDir dir;
    // Loading moves a file it can't read aside, so the test works on a copy and the fixture stays
    // in place.
    std::filesystem::copy_file(fixture(name), dir / "usage.json");
    EXPECT_TRUE(UsageStore(TestFiles()(dir / "usage.json")).load().empty()) << name;
    EXPECT_EQ(testing::readText(dir / "usage.json.unreadable"), testing::readText(fixture(name))) << name;
  }
}

}  // namespace
}  // namespace brindlet
