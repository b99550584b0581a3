/*
 * Feeds hand-built run records to an ActivityLog and checks what it keeps of them. A record passes
 * through add(), which turns it away, puts it in place of its run's entry, folds it into a
 * matching one or stores it as the first entry; save() then writes the entries as JSON, load()
 * reads them back, and records() turns them into run records again. Entries stand newest first, so
 * the indexes in the expectations depend on the order of the adds. Long runs and long texts are
 * cut on the way in, and trimmed() makes the same cut on a plain RunRecord.
 */
#include "stores/activity_log.h"

#include <gtest/gtest.h>

#include <future>

#include "base/atomic_file.h"
#include "engine/stores/store_test_support.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::at;
using testing::fixture;
using testing::fixtureText;
using testing::stepLog;
using testing::TempDir;
using testing::TestFiles;

// Fixed ids rather than random ones, because the JSON spliced into a fixture further down names
// macroA by this same text.
const Uuid macroA = *Uuid::parse("AAAAAAAA-0000-4000-8000-000000000001");
const Uuid macroB = *Uuid::parse("BBBBBBBB-0000-4000-8000-000000000002");

// Each call draws a new run id, so two calls with equal arguments are two runs of one macro, which
// is what folding needs; to test replacement, a test must add the same record again. The start is
// a whole second, so it survives the file's second-precise dates.
RunRecord endedRun(const Uuid& macro, RunStatus status, std::optional<std::string> error = {}) {
  RunRecord r;
  r.id = Uuid::random();
  r.macroID = macro;
  r.macroName = "Macro";
  r.trigger = "Manual";
  r.startedAt = at("2026-02-03T04:05:06Z");
  r.endedAt = r.startedAt + std::chrono::seconds(2);
  r.status = status;
  r.error = std::move(error);
  return r;
}

TEST(ActivityLogTest, TurnsAwayRunningRecordsAndDryRuns) {
  ActivityLog log;
  // It has an end time like the others, so its status alone is what turns it away.
  RunRecord running = endedRun(macroA, RunStatus::running);
  RunRecord dry = endedRun(macroA, RunStatus::success);
  // Its status is one the log takes, which leaves this flag as the only ground for refusal.
  dry.isDryRun = true;
  EXPECT_FALSE(log.add(running));
  EXPECT_FALSE(log.add(dry));
  EXPECT_TRUE(log.entries().empty());
}

TEST(ActivityLogTest, AFinalRecordReplacesItsRunsEntryWhereItStands) {
  ActivityLog log;
  log.add(endedRun(macroA, RunStatus::held, "Paused"));
  RunRecord run = endedRun(macroA, RunStatus::held, "Paused");
  log.add(run);  // folded: times 2
  log.add(endedRun(macroB, RunStatus::success));
  ASSERT_EQ(log.entries()[1].times, 2);

  // The record keeps its id, and the folded entry took over that id from the newer of its two
  // runs, so this add finds the entry at index 1. It is overwritten there instead of moving ahead
  // of macroB's, and its count falls from 2 to 1 because the outcome is no longer the repeated
  // one.
  run.status = RunStatus::failed;
  run.error = "Broken";
  EXPECT_TRUE(log.add(run));
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[1].id, run.id);
  EXPECT_EQ(log.entries()[1].status, "failed");
  EXPECT_EQ(log.entries()[1].times, 1);
}

TEST(ActivityLogTest, FoldsRepeatedHeldRunsIntoTheMacrosNewestEntry) {
  ActivityLog log;
  for (int i = 0; i < 3; ++i) log.add(endedRun(macroA, RunStatus::held, "Its condition “X” wasn't met."));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].times, 3);

  // Another macro's entry in between does not stop the fold; the folded entry moves first.
  log.add(endedRun(macroB, RunStatus::success));
  // Kept in a variable because its id is random: the folded entry must carry the id of the latest
  // run, not of the first.
  const RunRecord fourth = endedRun(macroA, RunStatus::held, "Its condition “X” wasn't met.");
  log.add(fourth);
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].id, fourth.id);
  EXPECT_EQ(log.entries()[0].times, 4);

  // Another reason or another outcome starts a new entry; two absent reasons repeat.
  log.add(endedRun(macroA, RunStatus::held, "Snoozed"));
  // Having no reason differs from "Snoozed", so this run starts an entry and the next one raises
  // it to 2. The two dropped runs stay apart although they match too: a repeated dropped run isn't
  // folded.
  log.add(endedRun(macroA, RunStatus::held));
  log.add(endedRun(macroA, RunStatus::held));
  log.add(endedRun(macroA, RunStatus::dropped));
  log.add(endedRun(macroA, RunStatus::dropped));
  std::vector<std::pair<std::string, std::int64_t>> seen;
  for (const auto& entry : log.entries()) seen.emplace_back(entry.status, entry.times);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int64_t>>{
                      {"dropped", 1}, {"dropped", 1}, {"held", 2}, {"held", 1},
                      {"held", 4}, {"success", 1}}));
}

TEST(ActivityLogTest, KeepsTheNewest200Entries) {
  ActivityLog log;
  std::vector<Uuid> ids;
  // One more than the limit: the run at index 0 falls out and ids[1] becomes the oldest entry.
  for (int i = 0; i < 201; ++i) {
    RunRecord r = endedRun(i % 2 ? macroA : macroB, RunStatus::success);
    ids.push_back(r.id);
    log.add(r);
  }
  ASSERT_EQ(log.entries().size(), ActivityLog::limit);
  EXPECT_EQ(log.entries().front().id, ids.back());
  EXPECT_EQ(log.entries().back().id, ids[1]);

  // A fold never pushes anything out.
  log.add(endedRun(macroA, RunStatus::held));
  // The held run before this one matched no entry, so it was stored as a new one and pushed out
  // ids[1]. This one only raises that entry's count, so ids[2] is still the last.
  log.add(endedRun(macroA, RunStatus::held));
  EXPECT_EQ(log.entries().size(), ActivityLog::limit);
  EXPECT_EQ(log.entries().back().id, ids[2]);
}

// 200 runs of 10,000 steps once held hundreds of megabytes: an entry keeps both ends of a long
// run and a line for what lies between, and no text longer than the bound.
TEST(ActivityLogTest, AnEntryKeepsBothEndsOfALongRunAndShortTexts) {
  RunRecord run = endedRun(macroA, RunStatus::failed, std::string(100000, 'e'));
  run.macroName = std::string(5000, 'n');
  // With 100 steps kept at each end, steps 0 to 99 and 9900 to 9999 stay and 10000 - 200 = 9800
  // go. The line that stands for them takes index 100, so the tail starts at index 101.
  for (int i = 0; i < 10000; ++i) {
    run.steps.push_back(stepLog("step " + std::to_string(i), "log",
                                i == 9999 ? RunStatus::failed : RunStatus::success, "",
                                std::string(2000, 'm')));
  }
  ActivityLog log;
  log.add(run);
  const ActivityLog::Entry entry = log.entries().front();
  const std::string cutText = std::string(ActivityLog::longestText, 'm') + "\u2026";
  ASSERT_EQ(entry.steps.size(), 2 * ActivityLog::stepsKeptAtEachEnd + 1);
  EXPECT_EQ(entry.steps[0].name, "step 0");
  EXPECT_EQ(entry.steps[0].message, cutText);
  EXPECT_EQ(entry.steps[99].name, "step 99");
  EXPECT_EQ(entry.steps[100],
            (ActivityLog::Step{"9800 steps in between were left out", std::nullopt, "", "skipped",
                               std::nullopt, std::nullopt}));
  EXPECT_EQ(entry.steps[101].name, "step 9900");
  EXPECT_EQ(entry.steps.back().name, "step 9999");
  EXPECT_EQ(entry.steps.back().status, "failed");
  EXPECT_EQ(entry.error, std::string(ActivityLog::longestText, 'e') + "\u2026");
  // The ellipsis is one character but three bytes in UTF-8, and size() counts bytes.
  EXPECT_EQ(entry.macroName.size(), ActivityLog::longestText + 3);

  // Short runs keep every step as it was.
  RunRecord shortRun = endedRun(macroB, RunStatus::success);
  // 201 steps are as many as a cut run holds, 100 + 1 + 100, so cutting here would swap one step
  // for one line and gain nothing.
  for (int i = 0; i < 201; ++i) shortRun.steps.push_back(stepLog("s", "log", RunStatus::success));
  log.add(shortRun);
  EXPECT_EQ(log.entries().front().steps.size(), 201u);
}

// What the application keeps in memory of a recent run is cut the same way, yet each kept step
// still says which step it was and what it gave.
TEST(ActivityLogTest, ATrimmedRecordKeepsBothEndsWithWhatTheirStepsGave) {
  RunRecord run = endedRun(macroA, RunStatus::failed, std::string(5000, 'e'));
  run.returnValue = Value("done");
  // Every step shares this id, as when one step runs repeatedly, so the cut has to go by position;
  // the name and the output "i" tell the steps apart.
  const Uuid repeated = Uuid::random();
  for (int i = 0; i < 1000; ++i) {
    StepLog log = stepLog("step " + std::to_string(i), "log", RunStatus::success, "", std::string(2000, 'm'));
    log.stepID = repeated;
    log.indent = 1;
    log.outputs = {{"i", Value(i)}};
    log.duration = 0.5;
    run.steps.push_back(log);
  }
  const RunRecord kept = ActivityLog::trimmed(run);
  ASSERT_EQ(kept.steps.size(), 2 * ActivityLog::stepsKeptAtEachEnd + 1);
  // 1000 - 2 * 100 = 800, and the line standing for them is itself a step with the status skipped.
  EXPECT_EQ(kept.steps[100].name, "800 steps in between were left out");
  EXPECT_EQ(kept.steps[100].status, RunStatus::skipped);
  const StepLog& last = kept.steps.back();
  EXPECT_EQ(last.name, "step 999");
  EXPECT_EQ(last.stepID, repeated);
  EXPECT_EQ(last.indent, 1);
  EXPECT_EQ(last.outputs, (Value::Dict{{"i", Value(999)}}));
  EXPECT_EQ(last.duration, 0.5);
  EXPECT_EQ(last.message, std::string(ActivityLog::longestText, 'm') + "\u2026");
  EXPECT_EQ(kept.error, std::string(ActivityLog::longestText, 'e') + "\u2026");
  EXPECT_EQ(kept.returnValue, Value("done"));
  EXPECT_EQ(kept.endedAt, run.endedAt);

  RunRecord shortRun = endedRun(macroB, RunStatus::success);
  for (int i = 0; i < 201; ++i) shortRun.steps.push_back(stepLog("s", "log", RunStatus::success));
  // Compares the whole record, so a run that needs no cut must come back with nothing changed.
  EXPECT_EQ(ActivityLog::trimmed(shortRun), shortRun);
}

TEST(ActivityLogTest, FileIsCompactWithIsoDatesEscapedSlashesAndNoAbsentKeys) {
  TempDir dir;
  const auto file = dir / "Brindlet" / "activity.json";
  RunRecord run = endedRun(macroA, RunStatus::failed, "“Fetch” failed: https://example.com/x");
  run.id = *Uuid::parse("11111111-2222-4333-8444-555555555555");
  // The file's dates have whole seconds: 04:05:06.9 is read back as 04:05:06, cut and not rounded.
  // The reloaded entry therefore differs from the one in memory, and its fields are compared one
  // by one, while the other run starts on a whole second and is compared whole.
  run.startedAt += std::chrono::milliseconds(900);
  run.endedAt = run.startedAt + std::chrono::milliseconds(1500);
  run.steps.push_back(stepLog("fetch", "http", RunStatus::failed, "Get it", "Not found"));
  run.steps.push_back(stepLog("say", "notification", RunStatus::success));
  RunRecord unended = endedRun(macroB, RunStatus::held);
  unended.id = *Uuid::parse("66666666-7777-4888-8999-AAAAAAAAAAAA");
  // Without an end there is no length to write, yet the log still takes the run, since its status
  // is final.
  unended.endedAt.reset();

  ActivityLog log;
  log.add(unended);
  log.add(run);
  TestFiles files;
  log.save(files(file));
  EXPECT_EQ(files.saved(file), fixtureText("activity.json"));

  ActivityLog reloaded = ActivityLog::load(file);
  EXPECT_EQ(reloaded.entries().size(), 2u);
  EXPECT_EQ(reloaded.entries()[0].date, at("2026-02-03T04:05:06Z"));
  EXPECT_EQ(reloaded.entries()[0].seconds, 1.5);
  EXPECT_EQ(reloaded.entries()[0].steps, log.entries()[0].steps);
  EXPECT_EQ(reloaded.entries()[1], log.entries()[1]);
}

// Each step keeps the time it ran, 0 included, as its "seconds"; a step nobody timed has no
// key and reads back without a time, as every step of a file written before steps kept one.
TEST(ActivityLogTest, AStepKeepsTheTimeItRanWhereItWasMeasured) {
  TempDir dir;
  const auto file = dir / "activity.json";
  struct Case {
    std::optional<double> duration;
    std::string written;
  };
  // Each text runs from brace to brace with its keys in alphabetical order, so a stray "seconds"
  // in the untimed step would break the match.
  const std::vector<Case> cases{
      {8.25, R"({"name":"step0","seconds":8.25,"status":"cancelled","type":"wait"})"},
      {0.0, R"({"name":"step1","seconds":0,"status":"cancelled","type":"wait"})"},
      {std::nullopt, R"({"name":"step2","status":"cancelled","type":"wait"})"}};
  RunRecord run = endedRun(macroA, RunStatus::cancelled);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    StepLog log = stepLog("step" + std::to_string(i), "wait", RunStatus::cancelled);
    log.duration = cases[i].duration;
    run.steps.push_back(log);
  }
  ActivityLog log;
  log.add(run);
  TestFiles files;
  log.save(files(file));
  const std::string text = files.saved(file);
  const std::vector<RunRecord> records = ActivityLog::load(file).records();
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].steps.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NE(text.find(cases[i].written), std::string::npos) << text;
    EXPECT_EQ(records[0].steps[i].duration, cases[i].duration) << i;
  }

  const std::vector<RunRecord> older = ActivityLog::load(fixture("activity.json")).records();
  ASSERT_FALSE(older.empty());
  for (const StepLog& step : older[0].steps) EXPECT_EQ(step.duration, std::nullopt) << step.name;
  // Turns the number into a string. One value of the wrong kind makes load() give up the whole
  // file, not just that step.
  std::string wrongKind = text;
  wrongKind.replace(wrongKind.find("8.25"), 4, R"("8.25")");
  AtomicFile::write(file, wrongKind);
  EXPECT_EQ(ActivityLog::load(file), ActivityLog());
}

// The file is written later on the saver's thread, with the entries as they were at the save:
// what the log takes in afterwards, or its going, changes nothing of it.
TEST(ActivityLogTest, ASaveWritesTheEntriesAsTheyWereWhenItWasAskedFor) {
  TempDir dir;
  const auto file = dir / "activity.json";
  std::promise<void> opening;
  // A shared future can be copied into the writer and waited on at every call. It holds the write
  // back until the log has taken in another run and been destroyed.
  std::shared_future<void> gate = opening.get_future().share();
  auto saver = std::make_shared<FileSaver>([gate](const std::filesystem::path& path, std::string_view text) {
    gate.wait();
    FileSaver::atomicWriter()(path, text);
  });
  const RunRecord first = endedRun(macroA, RunStatus::success);
  {
    ActivityLog log;
    log.add(first);
    log.save(SavedFile{.path = file, .saver = saver});
    log.add(endedRun(macroB, RunStatus::failed, "late"));
  }
  // Has to come before flush(), which waits for the very write that is held at the gate.
  opening.set_value();
  saver->flush();
  const std::vector<ActivityLog::Entry> saved = ActivityLog::load(file).entries();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], ActivityLog::Entry::from(first));
}

TEST(ActivityLogTest, ItsRecordsAreTheRunsItKeptLeavingOutStatusesThatAreNoRunStatus) {
  TempDir dir;
  const auto file = dir / "activity.json";
  std::string text = fixtureText("activity.json");
  // Goes in ahead of the fixture's entries, hence the comma at its end. "paused" is a well-formed
  // string, so load() accepts the entry and the others survive; records() then skips it, and the
  // fixture's first run is at index 0.
  text.insert(text.find("[") + 1,
              R"({"date":"2026-02-03T04:05:07Z","id":"77777777-2222-4333-8444-555555555555",)"
              R"("macroID":"AAAAAAAA-0000-4000-8000-000000000001","macroName":"Macro","status":"paused",)"
              R"("steps":[],"times":1,"trigger":"Manual"},)");
  AtomicFile::write(file, text);
  const std::vector<RunRecord> records = ActivityLog::load(file).records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].id.string(), "11111111-2222-4333-8444-555555555555");
  EXPECT_EQ(records[0].status, RunStatus::failed);
  EXPECT_EQ(records[0].duration(), 1.5);
  ASSERT_EQ(records[0].steps.size(), 2u);
  EXPECT_EQ(records[0].steps[0].label, "Get it");
  EXPECT_EQ(records[0].steps[1].label, "");
  EXPECT_EQ(records[1].status, RunStatus::held);
  // The entry has no length, so no end is made up for it; the run above gets its 1.5 seconds from
  // the length in the file.
  EXPECT_EQ(records[1].endedAt, std::nullopt);
}

// A file that can't be taken whole and one that doesn't exist both give an empty log, not an
// exception.
TEST(ActivityLogTest, OneIncompleteEntryEmptiesTheWholeLog) {
  EXPECT_EQ(ActivityLog::load(fixture("activity-missing-times.json")), ActivityLog());
  EXPECT_EQ(ActivityLog::load(fixture("no-such-file.json")), ActivityLog());
}

}  // namespace
}  // namespace brindlet
