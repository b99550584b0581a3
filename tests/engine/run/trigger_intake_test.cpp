/*
 * Sends trigger events to the engine and checks which macros start, which are held back and what
 * is recorded about it. An event is matched against the macros' triggers; pause, snooze, the rate
 * limit and conditions can then still keep a run from starting. Some refusals leave a record with
 * a reason and others leave none, so many tests count records as well as runs. Event times are
 * passed in explicitly where limits matter, so no test has to wait for real time.
 */
#include <gtest/gtest.h>

#include "engine/run/engine_fixture.h"

namespace brindlet::testing {
namespace {

class TriggerIntakeTest : public EngineTest {
 protected:
  // How many runs one "ping" at the moment `at` starts.
  std::size_t fire(std::optional<Timestamp> at = std::nullopt) { return handle("ping", {}, at).size(); }

};

TEST_F(TriggerIntakeTest, AMatchingTriggerStartsARunWithTheTriggerValues) {
  // The tick that fires comes after one that does not and one of another type.
  Macro macro =
      makeMacro("Greeter", {}, {makeTrigger("tick", {{"only", "5"}}), makeTrigger("ping"), makeTrigger("tick")});
  setMacros({macro});
  // The payload brings a "name" on purpose: the values checked below must hold the trigger's
  // display name in its place, while "count" passes through.
  std::vector<Engine::RunTask> runs = handle("tick", {{"count", 7}, {"name", "payload name"}});
  ASSERT_EQ(runs.size(), 1u);
  std::optional<RunRecord> record = run(runs[0].wait());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->status, RunStatus::success);
  EXPECT_EQ(record->trigger, "Clock Ticks");

  // The trigger declares no "name" output, so "name" is its display name.
  const Value::Dict values = lastEvents->event(macro.id)->values;
  EXPECT_EQ(values, (Value::Dict{{"count", 7},
                                 {"name", "Clock Ticks"},
                                 {"type", "tick"},
                                 {"@startedBy", "Clock Ticks"},
                                 {"firedAt", "2026-11-28T13:05:00Z"}}));
}

TEST_F(TriggerIntakeTest, ATriggerThatDeclaresANameKeepsThePayloadsName) {
  Macro macro = makeMacro("Greeter");
  setMacros({macro});
  ASSERT_EQ(handle("ping", {{"name", "lobby"}}).size(), 1u);
  EXPECT_EQ(lastEvents->event(macro.id)->values.at("name"), Value("lobby"));
  EXPECT_EQ(ended().at(0).trigger, "Ping");  // "@startedBy" names the trigger
}

TEST_F(TriggerIntakeTest, NoMatchingTriggerMeansNoRunAndNoRecord) {
  // The first macro has a trigger of the right type with the wrong name, the second a trigger of a
  // type the registry doesn't know. Neither is an error, and neither leaves a record.
  setMacros({makeMacro("Lobby only", {}, {makeTrigger("ping", {{"name", "lobby"}})}),
             makeMacro("Unknown type", {}, {makeTrigger("nowhere")})});
  EXPECT_EQ(handle("ping", {{"name", "hall"}}).size(), 0u);
  EXPECT_EQ(handle("nowhere").size(), 0u);
  EXPECT_TRUE(records.empty());
}

TEST_F(TriggerIntakeTest, HeldTriggersAreRecordedWithTheReason) {
  Macro snoozed = makeMacro("Snoozed");
  snoozed.snoozedUntil = now + seconds(60);
  Macro disabled = makeMacro("Disabled");
  disabled.isEnabled = false;
  // The disabled macro is snoozed too, so it would get a held record of its own if being disabled
  // weren't enough to leave it out.
  disabled.snoozedUntil = now + seconds(60);
  setMacros({snoozed, disabled});

  EXPECT_EQ(fire(), 0u);
  // One record for two macros: only the snoozed one is reported.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].macroID, snoozed.id);
  EXPECT_EQ(records[0].status, RunStatus::held);
  EXPECT_EQ(records[0].error, "It's snoozed.");
  EXPECT_EQ(records[0].trigger, "Ping");
  // Nothing ran, so start and end are both the event's moment.
  EXPECT_EQ(records[0].startedAt, now);
  EXPECT_EQ(records[0].endedAt, now);

  // Paused and snoozed at once: pause is the reason given. Disabled macros never get a record.
  run(engine->setPaused(true));
  EXPECT_EQ(fire(), 0u);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].error, "All triggers are paused.");
}

TEST_F(TriggerIntakeTest, WhilePausedOnlyTheFirstTriggerOfTheTypeIsTested) {
  // The event has no name, so the first trigger, which wants "lobby", doesn't match. The second
  // would, but it isn't asked while paused, so no held record appears.
  setMacros({makeMacro("Two pings", {}, {makeTrigger("ping", {{"name", "lobby"}}), makeTrigger("ping")}),
             makeMacro("Follower", {}, {makeTrigger("macro")})});
  run(engine->setPaused(true));
  EXPECT_EQ(fire(), 0u);
  handle("macro", {{"event", "succeeded"}});
  EXPECT_TRUE(records.empty());
}

TEST_F(TriggerIntakeTest, ASnoozeEndingAtTheEventsDateNoLongerHolds) {
  Macro macro = makeMacro("Snoozed");
  macro.snoozedUntil = now;
  setMacros({macro});
  // The snooze ends exactly at the event's time, and that moment no longer counts as snoozed.
  EXPECT_EQ(fire(), 1u);
  // The event's own date decides: one dated a second earlier is still held, even though it arrives
  // later.
  EXPECT_EQ(fire(now - seconds(1)), 0u);
  EXPECT_EQ(ended().back().status, RunStatus::held);
}

TEST_F(TriggerIntakeTest, TheRateLimitSuspendsAMacroForAMinute) {
  Macro macro = makeMacro("Busy");
  macro.concurrency = ConcurrencyPolicy::parallel;
  setMacros({macro});
  // Ten fires at 0, 0.9 and so on up to 8.1 seconds all start a run. The next, at 9.5 seconds, is
  // the eleventh within ten seconds and is refused.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fire(now + seconds(i * 0.9)), 1u);
  const Timestamp refused = now + seconds(9.5);
  EXPECT_EQ(fire(refused), 0u);

  // Ten finished runs plus the one record of the refusal.
  ASSERT_EQ(ended().size(), 11u);
  const RunRecord limited = ended().back();
  EXPECT_EQ(limited.status, RunStatus::rateLimited);
  EXPECT_EQ(limited.error, "Triggered too many times in a row. Its triggers are suspended for 60 seconds.");
  EXPECT_EQ(limited.trigger, "Ping");
  EXPECT_EQ(limited.startedAt, refused);
  EXPECT_EQ(limited.endedAt, refused);

  // Suspended fires leave no record; the first at the suspension's end counts afresh.
  EXPECT_EQ(fire(refused + seconds(59.9)), 0u);
  EXPECT_EQ(ended().size(), 11u);
  const Timestamp resumed = refused + seconds(60);
  // Ten more fires within a second all pass, which they could not if any earlier fire still
  // counted. The eleventh after them is refused again.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fire(resumed + seconds(i * 0.1)), 1u);
  EXPECT_EQ(fire(resumed + seconds(1.5)), 0u);
  EXPECT_EQ(ended().back().status, RunStatus::rateLimited);
}

TEST_F(TriggerIntakeTest, AFireTenSecondsLaterNoLongerCountsTheEarlierOne) {
  Macro macro = makeMacro("Busy");
  setMacros({macro});
  // Fires at seconds 0 to 9 fill the limit of ten.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(fire(now + seconds(i)), 1u);
  // Ten seconds after the first fire: nine fires remain in the window.
  EXPECT_EQ(fire(now + seconds(10)), 1u);
  // The fires at seconds 1 to 10 are now all less than ten seconds old, which makes ten, so this
  // one is refused.
  EXPECT_EQ(fire(now + seconds(10.5)), 0u);
}

TEST_F(TriggerIntakeTest, EditingASuspendedMacroLiftsItsSuspension) {
  Macro macro = makeMacro("Busy");
  setMacros({macro});
  // All eleven carry the same moment: ten are let through and the last one sets off the
  // suspension.
  for (int i = 0; i < 11; ++i) fire();
  ASSERT_EQ(ended().back().status, RunStatus::rateLimited);

  // Handing over the same macro again must not lift the suspension, or any reload of the list
  // would reset the limit. A real change, here just the name, does lift it.
  setMacros({macro});  // an unchanged copy
  EXPECT_EQ(fire(), 0u);
  macro.name = "Busy, renamed";
  setMacros({macro});
  EXPECT_EQ(fire(), 1u);
}

TEST_F(TriggerIntakeTest, AConditionThatFailsStillCountsTheFire) {
  Macro macro = makeMacro("Flagged");
  ConditionConfig flag;
  flag.type = "flag";
  macro.conditions = {flag};
  setMacros({macro});
  // The condition keeps these ten from running, but they are counted all the same, so the eleventh
  // is refused by the rate limit and not by the condition.
  for (int i = 0; i < 10; ++i) fire();
  EXPECT_EQ(fire(), 0u);
  EXPECT_EQ(ended().back().status, RunStatus::rateLimited);
}

TEST_F(TriggerIntakeTest, EveryMacroLooksAtTheEventBeforeAnyRunStarts) {
  std::vector<std::string> seen;
  Registry catalogue = registry();
  // The matching function and the run observer write into the same list, which makes their
  // relative order visible.
  catalogue.add(TriggerDefinition{.descriptor = {.type = "probe", .name = "Probe"},
                                  .matches = [&](const TriggerConfig&, const Value::Dict&) {
                                    seen.push_back("matched");
                                    return true;
                                  }});
  run(engine->setRegistry(catalogue));
  run(engine->setRunObserver([&](const RunRecord& record) { seen.emplace_back(rawValue(record.status)); }));
  setMacros({makeMacro("A", {}, {makeTrigger("probe")}), makeMacro("B", {}, {makeTrigger("probe")})});
  handle("probe");
  // Both matches come before the first "running". If each macro were matched and started in turn,
  // the second "matched" would follow the first run.
  EXPECT_EQ(seen, (std::vector<std::string>{"matched", "matched", "running", "success", "running", "success"}));
}

TEST_F(TriggerIntakeTest, AMacrosOwnFinishNeverStartsIt) {
  // Its only trigger is of type "macro", so the ping below starts Source alone.
  Macro watcher = makeMacro("Watcher", {makeStep("echo", "echo1", {{"text", "{{trigger.macro}}"}})},
                            {makeTrigger("macro")});
  Macro source = makeMacro("Source");
  setMacros({watcher, source});
  ASSERT_EQ(fire(), 1u);

  // Source's finish started Watcher once; Watcher's own finish started nothing.
  std::vector<RunRecord> finished = ended();
  // If Watcher reacted to its own finish, there would be more than two records here, each run
  // starting the next.
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[0].macroName, "Source");
  EXPECT_EQ(finished[1].macroName, "Watcher");
  EXPECT_EQ(finished[1].steps[0].outputs.at("text"), Value("Source"));
}

}  // namespace
}  // namespace brindlet::testing
