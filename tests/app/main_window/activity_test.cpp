// The activity view's texts and its list of runs over the application object.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/app_fixture.h"
#include "core/main_window/activity_model.h"
#include "core/main_window/activity_text.h"
#include "stores/activity_log.h"

namespace brindlet {
namespace {

using testing::AppFixture;

// Milliseconds are cut off and not rounded, so 0.9996 gives "999 ms" and never "1000 ms". From one
// second on there is one decimal and no minutes: 1.25 becomes "1.2 s" and 125 stays "125.0 s".
TEST(ActivityText, DurationsInMillisecondsBelowASecondElseSecondsWithOneDecimal) {
  const std::vector<std::pair<double, std::string>> cases{
      {0.0123, "12 ms"}, {0.9996, "999 ms"}, {0, "0 ms"}, {1, "1.0 s"}, {1.25, "1.2 s"}, {125, "125.0 s"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ActivityText::duration(seconds), text) << seconds;
}

TEST(ActivityText, ARunShowsItsDurationOnlyOnceItSucceededOrFailed) {
  RunRecord run;
  run.startedAt = Timestamp{} + std::chrono::seconds(100);
  EXPECT_EQ(ActivityText::runDuration(run), std::nullopt);  // still running
  run.endedAt = run.startedAt + std::chrono::milliseconds(1500);
  // These runs have an end time, so a duration could be worked out, but the status alone keeps it
  // from being shown.
  for (RunStatus status : {RunStatus::cancelled, RunStatus::held, RunStatus::dropped, RunStatus::skipped}) {
    run.status = status;
    EXPECT_EQ(ActivityText::runDuration(run), std::nullopt) << rawValue(status);
  }
  run.status = RunStatus::failed;
  EXPECT_EQ(ActivityText::runDuration(run), "1.5 s");
  run.status = RunStatus::success;
  EXPECT_EQ(ActivityText::runDuration(run), "1.5 s");
}

// A measured zero is a time and shows as "0 ms"; only a missing duration shows nothing.
TEST(ActivityText, AStepShowsItsDurationOnlyWhenItWasMeasured) {
  const std::vector<std::pair<std::optional<double>, std::optional<std::string>>> cases{
      {std::nullopt, std::nullopt}, {0, "0 ms"}, {8.04, "8.0 s"}};
  for (const auto& [seconds, text] : cases) {
    StepLog log;
    log.duration = seconds;
    EXPECT_EQ(ActivityText::stepDuration(log), text) << seconds.value_or(-1);
  }
}

// Keys are ordered by character code, which puts "B" before "a". The null value and the empty text
// are left out, while the empty list stays as "[]".
TEST(ActivityText, OutputsByTheirKeysCharactersWithoutEmptyTexts) {
  const Value::Dict outputs{{"b", Value(2)},          {"a", Value("x")},          {"c", Value()},
                            {"B", Value(true)},       {"e", Value(std::string())}, {"l", Value(Value::List{})}};
  EXPECT_EQ(ActivityText::outputLines(outputs),
            (std::vector<std::string>{"B = true", "a = x", "b = 2", "l = []"}));
}

// Stricter than the output lines, as empty lists and dictionaries count as nothing here too. Zero
// and false are real results and are shown.
TEST(ActivityText, ReturnedOnlyWhenTheValueIsNotEmpty) {
  for (const Value& empty : {Value(), Value(""), Value(Value::List{}), Value(Value::Dict{})}) {
    EXPECT_EQ(ActivityText::returned(empty), std::nullopt);
  }
  EXPECT_EQ(ActivityText::returned(Value(0)), "Returned: 0");
  EXPECT_EQ(ActivityText::returned(Value(false)), "Returned: false");
}

class ActivityList : public AppFixture {
 protected:
  static RunRecord run(std::string name, RunStatus status, std::size_t steps = 0) {
    RunRecord record;
    record.id = Uuid::random();
    record.macroID = Uuid::random();
    record.macroName = std::move(name);
    record.trigger = "Manual";
    record.startedAt = std::chrono::system_clock::now();
    record.status = status;
    // A run still going must have no end time, since clearing the list and showing durations
    // depend on whether a run has ended.
    if (status != RunStatus::running) record.endedAt = record.startedAt + std::chrono::seconds(1);
    for (std::size_t step = 0; step < steps; ++step) {
      StepLog log;
      log.name = "step" + std::to_string(step);
      log.status = status;
      record.steps.push_back(log);
    }
    return record;
  }

  // Reads the top rows in the order the model gives them, so comparing the result checks the order
  // as well as the content.
  static std::vector<std::string> names(const ActivityModel& list) {
    std::vector<std::string> out;
    for (int row = 0; row < list.rowCount(); ++row) out.push_back(list.run(list.index(row, 0)).macroName);
    return out;
  }
};

TEST_F(ActivityList, FollowsTheRunsByIdAndClearKeepsTheRunsStillGoing) {
  AppModel& app = start();
  app.record(run("Older", RunStatus::success, 2));
  // Recorded runs reach the list only when published, so each change in these tests is followed by
  // this call.
  publishRuns();
  ActivityModel list(app);
  // Fatal makes the tester abort as soon as the model breaks Qt's rules, for example by changing
  // rows without announcing it.
  QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(list.rowCount(list.index(0, 0)), 2);

  RunRecord going = run("Going", RunStatus::running, 1);
  app.record(going);
  app.record(run("Newest", RunStatus::failed));
  publishRuns();
  EXPECT_EQ(names(list), (std::vector<std::string>{"Newest", "Going", "Older"}));

  // The running run gains a step and an error in place: its row and its index stay.
  const QPersistentModelIndex goingRow = list.index(1, 0);
  StepLog second;
  second.name = "second";
  going.steps.push_back(second);
  app.record(going);
  publishRuns();
  EXPECT_EQ(goingRow.row(), 1);
  EXPECT_EQ(list.rowCount(goingRow), 2);
  going.error = "Stopped";
  app.record(going);
  publishRuns();
  // The error takes the first line under the run, ahead of the steps: one error and two steps make
  // three rows, with "second" at index 2.
  EXPECT_EQ(list.rowCount(goingRow), 3);
  EXPECT_EQ(list.line(list.index(0, 0, goingRow)), ActivityModel::Line::error);
  EXPECT_EQ(list.step(list.index(2, 0, goingRow)).name, "second");

  list.clear();
  publishRuns();
  EXPECT_EQ(names(list), (std::vector<std::string>{"Going"}));
  // The row above it has been cleared, so the same index moves from 1 to 0.
  EXPECT_EQ(goingRow.row(), 0);

  // It ends later and changes in place, with what it returned as its last line.
  going.status = RunStatus::cancelled;
  going.endedAt = going.startedAt;
  going.returnValue = Value(0);
  app.record(going);
  publishRuns();
  EXPECT_EQ(goingRow.row(), 0);
  // The returned value follows the error at 0 and the steps at 1 and 2, so it is at 3.
  EXPECT_EQ(list.line(list.index(3, 0, goingRow)), ActivityModel::Line::returned);
  EXPECT_EQ(list.index(3, 0, goingRow).data().toString(), QStringLiteral("Returned: 0"));
  // The run has ended by now, so this time clearing removes it as well.
  list.clear();
  publishRuns();
  EXPECT_TRUE(list.isEmpty());
}

// After a restart each step of an earlier run shows the time it ran, and a step the log kept no
// time of (an older file's) shows none rather than "0 ms".
TEST_F(ActivityList, AfterARestartEachStepShowsTheTimeItRanOrNoneWhereNoneWasKept) {
  RunRecord earlier = run("Earlier", RunStatus::cancelled, 2);
  // Only the first step gets a time; the second stays without one, as in a file that kept none.
  earlier.steps.update(0, [](StepLog& log) { log.duration = 8.0; });
  ActivityLog kept;
  kept.add(earlier);
  const auto saver = std::make_shared<FileSaver>();
  kept.save({.path = files().activity, .saver = saver});
  // The log must be on disk before the application starts, as it reads its earlier runs from
  // there.
  saver->flush();

  AppModel& app = start();
  ActivityModel list(app);
  ASSERT_EQ(names(list), (std::vector<std::string>{"Earlier"}));
  const QModelIndex row = list.index(0, 0);
  ASSERT_EQ(list.rowCount(row), 2);
  // The run itself was cancelled and shows no duration, but its steps still show theirs.
  EXPECT_EQ(list.index(0, 0, row).data().toString(), QStringLiteral("step0, 8.0 s"));
  EXPECT_EQ(list.index(1, 0, row).data().toString(), QStringLiteral("step1"));
}

}  // namespace
}  // namespace brindlet
