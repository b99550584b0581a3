// The editor's run controls: runs by hand and with test values, stepping through a run with
// Next, Finish and Stop; and the questions asked of the runs list.
#include <gtest/gtest.h>

#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <algorithm>
#include <atomic>
#include <memory>

#include "app_fixture.h"
#include "builtins/standard_registry.h"
#include "macro_with.h"
#include "stores/activity_log.h"
#include "templates/macro_building.h"

namespace brindlet {
namespace {

using testing::AppFixture;
using MacroBuilding::step;
using testing::macroWith;
using namespace std::chrono_literals;

Step sum(std::string name) { return step("calculate", std::move(name), {{"expression", Value("1+1")}}); }

RunRecord bareRecordOf(const Uuid& macro, RunStatus status) {
  RunRecord record;
  record.id = Uuid::random();
  record.macroID = macro;
  record.status = status;
  return record;
}

class EditorRuns : public AppFixture {
 protected:
  AppModel& startWith(const std::vector<Macro>& macros) {
    MacroStore store(files().macros);
    for (const Macro& macro : macros) store.save(macro);
    return start();
  }

  // The newest record of the macro once it has ended.
  std::optional<RunRecord> ended(const Uuid& macro) {
    std::optional<RunRecord> found;
    until([&] {
      auto last = model->lastRun(macro);
      if (last && last->status != RunStatus::running) found = last;
      return found.has_value();
    });
    return found;
  }
};

TEST_F(EditorRuns, TestValuesReachTheRunUnderTheirLabelAndAreRemembered) {
  Macro echo = macroWith("Echo", {step("stop", "stop1", {{"value", Value("{{trigger.title}}")}})});
  AppModel& app = startWith({echo});
  struct Case {
    std::map<std::string, std::string> values;
    bool dryRun;
    std::string startedBy;
  };
  for (const Case& c : {Case{{{"title", "Hello"}}, false, "Test values"},
                        Case{{{"title", "Hello"}}, true, "Dry run, test values"}}) {
    app.run(echo.id, c.values, c.dryRun);
    ASSERT_TRUE(until([&] {
      const auto run = app.lastRun(echo.id);
      return run && run->status != RunStatus::running && run->trigger == c.startedBy;
    })) << c.startedBy;
    EXPECT_EQ(app.lastRun(echo.id)->isDryRun, c.dryRun);
    if (!c.dryRun) {
      EXPECT_EQ(app.lastRun(echo.id)->returnValue, Value("Hello"));
    }
    flushSaves();
    EXPECT_EQ(UserDefaults(support / "defaults.json").value("TestValues." + echo.id.string()),
              Value(Value::Dict{{"title", Value("Hello")}}));
    EXPECT_EQ(app.questions().testValues(echo.id), c.values);
  }
  app.run(echo.id);
  ASSERT_TRUE(until([&] { return app.lastRun(echo.id)->trigger == "Manual"; }));
  app.dryRun(echo.id);
  ASSERT_TRUE(until([&] { return app.lastRun(echo.id)->trigger == "Dry run"; }));
}

TEST_F(EditorRuns, SteppingThroughPausesBeforeEachStepAndStopEndsItWhereverItIs) {
  Macro three = macroWith("Three", {sum("one"), sum("two"), sum("three")});
  Macro other = macroWith("Other", {sum("one")});
  AppModel& app = startWith({three, other});
  app.stepper().start(three.id);
  app.stepper().start(other.id);
  ASSERT_TRUE(app.stepper().stepping());
  EXPECT_EQ(app.stepper().stepping()->macroID, three.id);
  ASSERT_TRUE(until([&] { return app.stepper().stepping() && app.stepper().stepping()->pausedBefore == three.actions[0].id; }));
  EXPECT_TRUE(app.editor().expanded().contains(three.actions[0].id)) << "the waiting step's card opens";
  app.stepper().next();
  ASSERT_TRUE(until([&] { return app.stepper().stepping() && app.stepper().stepping()->pausedBefore == three.actions[1].id; }));

  // Stop for another macro leaves the step-through alone.
  app.stop(other.id);
  runQueuedWork();
  EXPECT_EQ(app.stepper().stepping()->pausedBefore, three.actions[1].id);

  app.stop(three.id);
  ASSERT_TRUE(until([&] { return !app.stepper().stepping(); }));
  EXPECT_EQ(ended(three.id)->status, RunStatus::cancelled);
  EXPECT_EQ(app.lastRunSteps(three.id).size(), 1u);
  EXPECT_FALSE(app.lastRun(other.id)) << "only the first step-through ran";
}

TEST_F(EditorRuns, AfterFinishTheRunGoesOnUnpausedAndStopStillEndsIt) {
  Macro slow = macroWith("Slow", {sum("one"), step("wait", "wait1", {{"seconds", Value(30.0)}}), sum("two")});
  AppModel& app = startWith({slow});
  app.stepper().start(slow.id);
  ASSERT_TRUE(until([&] { return app.stepper().stepping() && app.stepper().stepping()->pausedBefore; }));
  app.stepper().finish();
  EXPECT_EQ(app.stepper().stepping(), (Stepper::Stepping{slow.id, std::nullopt}));
  ASSERT_TRUE(until([&] { return app.isRunning(slow.id) && !app.lastRunSteps(slow.id).empty(); }));
  runQueuedWork();  // within the wait now
  EXPECT_EQ(app.stepper().stepping(), (Stepper::Stepping{slow.id, std::nullopt}));
  app.stop(slow.id);
  ASSERT_TRUE(until([&] { return !app.stepper().stepping(); }, 5s)) << "the run was left to go on";
  EXPECT_EQ(ended(slow.id)->status, RunStatus::cancelled);

  // Stop while it waits at the gate, by the bar's own Stop.
  app.stepper().start(slow.id);
  ASSERT_TRUE(until([&] { return app.stepper().stepping() && app.stepper().stepping()->pausedBefore; }));
  app.stepper().stop();
  ASSERT_TRUE(until([&] { return !app.stepper().stepping(); }));
  app.stepper().next();
  app.stepper().finish();
  app.stepper().stop();
  EXPECT_FALSE(app.stepper().stepping()) << "without a gate the controls do nothing";
}

TEST_F(EditorRuns, QueriesReadTheRunsListAsItIs) {
  AppModel& app = startWith({});
  const Uuid macro = Uuid::random();
  const Uuid other = Uuid::random();
  RunRecord success = bareRecordOf(macro, RunStatus::success);
  Step looped = sum("inner");
  for (const char* message : {"first", "second", "third"}) {
    StepLog log;
    log.stepID = looped.id;
    log.message = message;
    success.steps.push_back(log);
  }
  // Recorded oldest first: the list is newest first.
  for (const RunRecord& run : {bareRecordOf(macro, RunStatus::failed), bareRecordOf(other, RunStatus::failed), success,
                               bareRecordOf(macro, RunStatus::cancelled), bareRecordOf(macro, RunStatus::held)}) {
    app.record(run);
  }
  EXPECT_EQ(app.lastRun(macro)->status, RunStatus::cancelled);
  EXPECT_EQ(app.lastHeld(macro)->status, RunStatus::held);
  EXPECT_FALSE(app.lastHeld(other));
  EXPECT_TRUE(app.lastRunSteps(macro).empty()) << "the cancelled run has no steps";
  EXPECT_FALSE(app.isRunning(macro));

  app.dismissFailures(macro);
  std::vector<RunStatus> left;
  for (const RunRecord& run : app.runs()) left.push_back(run.status);
  EXPECT_EQ(left, (std::vector<RunStatus>{RunStatus::held, RunStatus::cancelled, RunStatus::success, RunStatus::failed}));

  success.id = Uuid::random();
  app.record(success);
  ASSERT_TRUE(app.lastRunSteps(macro).contains(looped.id));
  EXPECT_EQ(app.lastRunSteps(macro).at(looped.id).message, std::optional<std::string>("third"));
  app.record(bareRecordOf(macro, RunStatus::running));
  EXPECT_TRUE(app.isRunning(macro));
}

// A long run is kept in memory as the activity log keeps it, while it runs whole; its last
// steps still show how each step went last.
TEST_F(EditorRuns, AnEndedLongRunIsKeptTrimmedAndItsLastStepsStillShow) {
  AppModel& app = startWith({});
  const Uuid macro = Uuid::random();
  const Uuid inner = Uuid::random();
  RunRecord run = bareRecordOf(macro, RunStatus::running);
  for (int i = 0; i < 5000; ++i) {
    StepLog log;
    log.stepID = inner;
    log.status = i == 4999 ? RunStatus::failed : RunStatus::success;
    log.message = "iteration " + std::to_string(i);
    run.steps.push_back(log);
  }
  app.record(run);
  EXPECT_EQ(app.runs().front().steps.size(), 5000u);

  run.status = RunStatus::failed;
  app.record(run);
  ASSERT_EQ(app.runs().size(), 1u);
  EXPECT_EQ(app.runs().front().steps.size(), 2 * ActivityLog::stepsKeptAtEachEnd + 1);
  const std::map<Uuid, StepLog> last = app.lastRunSteps(macro);
  ASSERT_TRUE(last.contains(inner));
  EXPECT_EQ(last.at(inner).status, RunStatus::failed);
  EXPECT_EQ(last.at(inner).message, std::optional<std::string>("iteration 4999"));
}

TEST_F(EditorRuns, TriggerOutputsListEachKeyOnceAndIssuesComeFromTheCatalogue) {
  AppModel& app = startWith({});
  Macro macro = macroWith("Two Triggers", {step("calculate", "calc1")});
  macro.triggers = {TriggerConfig{.type = "startup"}, TriggerConfig{.type = "no such trigger"}};
  const std::size_t once = app.questions().triggerOutputs(macro).size();
  macro.triggers.push_back(TriggerConfig{.type = "startup"});
  EXPECT_EQ(app.questions().triggerOutputs(macro).size(), once);
  macro.triggers = {TriggerConfig{.type = "file"}, TriggerConfig{.type = "startup"}};
  std::set<std::string> keys;
  for (const OutputSpec& output : app.questions().triggerOutputs(macro)) EXPECT_TRUE(keys.insert(output.key).second) << output.key;
  EXPECT_FALSE(keys.empty());

  const auto issues = app.questions().issues(macro);
  EXPECT_TRUE(issues.contains(macro.actions[0].id)) << "the calculation lacks its expression";
}

// The ids the answers check against follow the list: a step running a macro is flagged once
// that macro is deleted and no longer once it is back; an edit of the macro changes neither.
TEST_F(EditorRuns, AStepRunningADeletedMacroIsFlaggedUntilTheMacroIsBack) {
  Macro target = macroWith("Target", {sum("calc1")});
  const Macro caller = macroWith("Caller", {step("runMacro", "run1", {{"macro", Value(target.id.string())}})});
  AppModel& app = startWith({caller, target});
  const auto flagged = [&] {
    const auto issues = app.questions().issues(caller);
    const auto found = issues.find(caller.actions[0].id);
    return found != issues.end() && std::find(found->second.begin(), found->second.end(),
                                              "The macro this runs has been deleted") != found->second.end();
  };
  EXPECT_FALSE(flagged());
  app.update(target.id, [](Macro& macro) { macro.name = "Target renamed"; });
  EXPECT_FALSE(flagged());

  app.deleteMacro(target.id);
  EXPECT_TRUE(flagged());
  target.name = "Target again";
  app.add(target);
  EXPECT_FALSE(flagged());
}

// A step that goes on for a minute whatever happens to its run; it notes that it began.
ActionDefinition deafStep(std::shared_ptr<std::atomic<bool>> began = std::make_shared<std::atomic<bool>>()) {
  return {.descriptor = {.type = "deaf", .name = "Deaf", .namePrefix = "deaf"},
          .run = [began](Params, ActionContext) -> asio::awaitable<Value::Dict> {
            *began = true;
            const auto executor = co_await asio::this_coro::executor;
            asio::steady_timer minute(executor, std::chrono::minutes(1));
            co_await minute.async_wait(asio::use_awaitable);
            co_return Value::Dict{};
          }};
}

// A quit ends every run under way, however far it got: a run in an hour's wait, one stepped
// through and waiting at its gate (let go), and one in a step that doesn't heed cancellation,
// which the quit ends itself once it has waited long enough. Each leaves its activity entry.
TEST_F(EditorRuns, QuittingEndsEveryRunUnderWayAndLogsItCancelled) {
  catalogue = [] {
    Registry registry = Builtins::standardRegistry();
    registry.add(deafStep());
    return registry;
  };
  const Macro waiting = macroWith("Waiting", {step("wait", "wait1", {{"seconds", Value(3600.0)}})});
  const Macro stepped = macroWith("Stepped", {sum("one"), sum("two")});
  const Macro deaf = macroWith("Deaf", {step("deaf", "deaf1", {})});
  AppModel& app = startWith({waiting, stepped, deaf});
  app.run(waiting.id);
  app.run(deaf.id);
  app.stepper().start(stepped.id);
  ASSERT_TRUE(until([&] {
    return app.isRunning(waiting.id) && app.isRunning(deaf.id) && app.stepper().stepping() &&
           app.stepper().stepping()->pausedBefore;
  }));

  app.prepareToQuit();
  EXPECT_FALSE(app.stepper().stepping()) << "the step-through was let go";
  const std::vector<ActivityLog::Entry> entries = ActivityLog::load(files().activity).entries();
  for (const Macro& macro : {waiting, stepped, deaf}) {
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const ActivityLog::Entry& logged) { return logged.macroID == macro.id; });
    ASSERT_NE(entry, entries.end()) << macro.name;
    EXPECT_EQ(entry->status, "cancelled") << macro.name;
    EXPECT_EQ(entry->error, "Brindlet quit before the macro finished.") << macro.name;
    EXPECT_TRUE(entry->seconds.has_value()) << macro.name;
  }
  // The engine's own record, to the step it ended in.
  const RunRecord ended = *app.lastRun(waiting.id);
  ASSERT_EQ(ended.steps.size(), 1u);
  EXPECT_EQ(ended.steps[0].status, RunStatus::cancelled);
}

// A step still going when the quit ends its run itself (here a Repeat around a step that doesn't
// heed the cancellation, in a run stepped through, whose record shows the Repeat under way) is
// ended cancelled with the time it ran until the quit, in the list and in the activity log.
TEST_F(EditorRuns, AStepTheQuitEndsItselfKeepsTheTimeItRanUntilTheQuit) {
  const auto began = std::make_shared<std::atomic<bool>>(false);
  catalogue = [began] {
    Registry registry = Builtins::standardRegistry();
    registry.add(deafStep(began));
    return registry;
  };
  Step repeat = step("repeat", "repeat1", {{"count", Value(1)}});
  repeat.children = {step("deaf", "deaf1", {})};
  const Macro deaf = macroWith("Deaf", {repeat});
  AppModel& app = startWith({deaf});
  app.stepper().start(deaf.id);
  for (const Uuid& before : {deaf.actions[0].id, deaf.actions[0].children[0].id}) {
    ASSERT_TRUE(until([&] { return app.stepper().stepping() && app.stepper().stepping()->pausedBefore == before; }));
    app.stepper().next();
  }
  ASSERT_TRUE(until([&] { return began->load(); }));
  ASSERT_EQ(app.lastRunSteps(deaf.id).at(repeat.id).status, RunStatus::running);

  now = std::chrono::system_clock::now() + 8s;
  app.prepareToQuit();
  const RunRecord ended = *app.lastRun(deaf.id);
  EXPECT_EQ(ended.status, RunStatus::cancelled);
  ASSERT_EQ(ended.steps.size(), 1u);
  EXPECT_EQ(ended.steps[0].status, RunStatus::cancelled);
  EXPECT_GE(ended.steps[0].duration, 8.0);
  const std::vector<ActivityLog::Entry> entries = ActivityLog::load(files().activity).entries();
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_EQ(entries[0].steps.size(), 1u);
  EXPECT_EQ(entries[0].steps[0].status, "cancelled");
  EXPECT_GE(entries[0].steps[0].seconds, 8.0);
}

}  // namespace
}  // namespace brindlet
