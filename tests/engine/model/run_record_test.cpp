/*
 * Checks the record of a macro's run: the status texts, the duration, the defaults of logs and
 * options, and the list that holds the step logs. The list gets the most attention because its
 * copies act as snapshots, so a change through one copy must not show in another. It is compared
 * with a plain vector that goes through the same changes.
 */
#include "model/run_record.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace brindlet {
namespace {

// The default argument is evaluated on each call, so logs made without a step id belong to
// different steps.
StepLog logNamed(std::string name, Uuid stepID = Uuid::random()) {
  StepLog log;
  log.stepID = stepID;
  log.name = std::move(name);
  log.type = "notify";
  return log;
}

TEST(RunStatusTest, ConvertsExactlyTheEightRawTexts) {
  for (RunStatus status : {RunStatus::running, RunStatus::success, RunStatus::failed,
                           RunStatus::cancelled, RunStatus::skipped, RunStatus::dropped,
                           RunStatus::rateLimited, RunStatus::held}) {
    // Converts there and back, so a status whose two conversions disagree fails. Matching is
    // exact, capitals included.
    EXPECT_EQ(runStatusFromRaw(rawValue(status)), status);
  }
  EXPECT_EQ(rawValue(RunStatus::rateLimited), "rateLimited");
  EXPECT_EQ(runStatusFromRaw("ratelimited"), std::nullopt);
  EXPECT_EQ(runStatusFromRaw("RateLimited"), std::nullopt);
  EXPECT_EQ(runStatusFromRaw(""), std::nullopt);
}

TEST(RunRecordTest, DurationNeedsAnEnd) {
  RunRecord record;
  record.startedAt = std::chrono::system_clock::from_time_t(1'800'000'000);
  EXPECT_EQ(record.duration(), std::nullopt);
  record.endedAt = record.startedAt;
  // A run that ended at once has a duration of zero, which must stay distinct from having none.
  // Durations are in seconds, and 2.5 is exact in binary, so plain equality is enough.
  EXPECT_EQ(record.duration(), 0.0);
  record.endedAt = record.startedAt + std::chrono::milliseconds(2500);
  EXPECT_EQ(record.duration(), 2.5);
}

TEST(RunRecordTest, FreshStepLogsAndOptions) {
  const Uuid step = Uuid::random();
  const StepLog a = logNamed("a", step);
  const StepLog b = logNamed("a", step);
  // The log's own id is new each time even for the same step, so two logs of one step can be told
  // apart.
  EXPECT_NE(a.id, b.id);
  EXPECT_EQ(a.label, "");
  EXPECT_EQ(a.message, std::nullopt);
  EXPECT_TRUE(a.outputs.empty());
  EXPECT_EQ(a.duration, std::nullopt);
  EXPECT_EQ(a.startedAt, std::nullopt);

  RunOptions options(true, nullptr, {{"x", Value(1)}}, "Test values");
  EXPECT_TRUE(options.dryRun);
  EXPECT_EQ(options.label, "Test values");
  EXPECT_EQ(options.startedBy, std::nullopt);
  EXPECT_FALSE(options.bothBranches);
  EXPECT_FALSE(options.readsNothing);
}

// Copies are snapshots: whatever happens to one list later, an earlier copy reads as it was.
TEST(StepLogListTest, CopiesKeepTheirViewAsTheOriginalGrowsAndChanges) {
  StepLogList list;
  std::vector<StepLog> model;
  std::vector<std::pair<StepLogList, std::vector<StepLog>>> snapshots;
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 2100; ++i) {  // across the first two levels of the tree
    model.push_back(logNamed("step" + std::to_string(i)));
    // Appending returns the index of the new entry, which equals the size before the call.
    EXPECT_EQ(list.push_back(model.back()), static_cast<std::size_t>(i));
    // The vector has just grown, so it is never empty here and the remainder is a valid index.
    // Older entries get changed too, including ones that earlier snapshots share.
    const std::size_t changed = random() % model.size();
    model[changed].status = RunStatus::success;
    model[changed].duration = i;
    list.update(changed, [&](StepLog& log) {
      log.status = RunStatus::success;
      log.duration = i;
    });
    // Besides every 97th step, copies are taken with 32, 33, 1024 and 1025 entries, on either side
    // of 32 and of 32 times 32, where the tree's shape changes.
    if (i % 97 == 0 || i == 31 || i == 32 || i == 1023 || i == 1024) snapshots.emplace_back(list, model);
  }
  ASSERT_EQ(list.size(), model.size());
  EXPECT_TRUE(std::equal(list.begin(), list.end(), model.begin(), model.end()));
  for (const auto& [snapshot, expected] : snapshots) {
    ASSERT_EQ(snapshot.size(), expected.size());
    EXPECT_TRUE(std::equal(snapshot.begin(), snapshot.end(), expected.begin(), expected.end()));
  }

  // A copy that changes leaves the original alone as well.
  StepLogList copy = list;
  // Both kinds of change are made to the copy, one to an existing entry and one to the length, and
  // neither may reach the original.
  copy.replace(0, logNamed("other"));
  copy.push_back(logNamed("extra"));
  EXPECT_EQ(list[0], model[0]);
  EXPECT_EQ(list.size(), model.size());
}

TEST(StepLogListTest, EqualityGoesByContent) {
  const StepLog a = logNamed("a");
  const StepLog b = logNamed("b");
  StepLogList one{a, b};
  StepLogList two;
  two.push_back(a);
  two.push_back(b);
  // How a list was built doesn't matter, only its entries and their order.
  EXPECT_EQ(one, two);
  two.update(1, [](StepLog& log) { log.message = "note"; });
  EXPECT_NE(one, two);
  EXPECT_NE(one, StepLogList{a});

  StepLogList moved = std::move(two);
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved.back().message, "note");
}

}  // namespace
}  // namespace brindlet
