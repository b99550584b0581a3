/*
 * Checks the runs that someone asks for instead of a trigger firing them: by hand, from a link and
 * for an agent. The tests first set the macros on the engine, then ask for a run by the macro's id
 * and read the record that comes back. The shared macro echoes its trigger values as JSON text, so
 * a test can parse them back and compare the whole dictionary, which also shows up a key too many.
 * A refused request is seen as an empty result.
 */
#include <gtest/gtest.h>

#include "engine/run/engine_fixture.h"
#include "model/json.h"
#include "run/step_gate.h"

namespace brindlet::testing {
namespace {

class ManualRunsTest : public EngineTest {
 protected:
  // A macro with a "tick" trigger whose one step hands on all its trigger values.
  static Macro reporter(std::vector<TriggerConfig> triggers = {makeTrigger("tick")}) {
    Macro macro = makeMacro("Reporter", {makeStep("echo", "values", {{"text", "{{trigger}}"}})}, std::move(triggers));
    // Both are switched on here, so a refusal in a test comes from what that test changes.
    macro.allowsLinks = true;
    macro.allowsAgents = true;
    return macro;
  }

  // Needs a record whose first step has run, as steps[0] is read without a check.
  static Value triggerValues(const RunRecord& record) {
    return json::parse(record.steps[0].outputs.at("text").stringValue());
  }

  std::optional<RunRecord> fromLink(const Macro& macro) { return run(engine->runFromLink(macro.id, {})); }
  std::optional<RunRecord> forAgent(const Macro& macro) { return run(engine->runForAgent(macro.id, {})); }
};

TEST_F(ManualRunsTest, TheStartedByTextSaysHowTheRunWasAskedFor) {
  Macro macro = reporter();
  setMacros({macro});
  std::shared_ptr<StepGate> gate = StepGate::make(io.get_executor());
  // Finished before any run begins, so the step-through case gets to its end with nobody letting
  // its steps go on.
  gate->finish();
  auto with = [](auto change) {
    RunOptions options;
    change(options);
    return options;
  };
  struct Case {
    RunOptions options;
    std::string startedBy;
  };
  // A label counts once there are values. In a dry run it follows "Dry run, " with a small first
  // letter, so "Replay" becomes "Dry run, replay".
  const std::vector<Case> cases = {
      {RunOptions(), "Manual"},
      {RunOptions(true, nullptr, {}, std::nullopt), "Dry run"},
      {RunOptions(false, gate, {}, std::nullopt), "Step through"},
      {with([](RunOptions& o) { o.startedBy = "Notification clicked"; }), "Notification clicked"},
      {RunOptions(false, nullptr, {{"count", "4"}}, "Test values"), "Test values"},
      {RunOptions(true, nullptr, {{"count", "4"}}, "Test values"), "Dry run, test values"},
      {RunOptions(true, nullptr, {{"count", "4"}}, "Replay"), "Dry run, replay"},
      // A label without values changes nothing.
      {RunOptions(false, nullptr, {}, "Test values"), "Manual"},
  };
  for (const Case& c : cases) {
    std::optional<RunRecord> record = runManually(macro, c.options);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status, RunStatus::success) << c.startedBy;
    EXPECT_EQ(record->trigger, c.startedBy);
    // No trigger of the macro declares a "name", so it is the started-by text.
    EXPECT_EQ(*triggerValues(*record).find("name"), Value(c.startedBy));
  }
  EXPECT_EQ(fromLink(macro)->trigger, "Link");
  EXPECT_EQ(forAgent(macro)->trigger, "AI agent");
}

TEST_F(ManualRunsTest, TriggerOutputsGetPlaceholders) {
  // The triggers' placeholders end up in one dictionary: "tone" comes from tick and "name" from
  // ping, while "nowhere" adds nothing and does no harm.
  Macro macro = reporter({makeTrigger("nowhere"), makeTrigger("tick"), makeTrigger("ping")});
  setMacros({macro});
  std::optional<RunRecord> record = runManually(macro);
  ASSERT_TRUE(record);
  EXPECT_EQ(triggerValues(*record), Value::dict({{"type", "manual"},
                                                 {"@startedBy", "Manual"},
                                                 {"firedAt", "2026-11-28T13:05:00Z"},
                                                 {"count", "3"},          // the label's example
                                                 {"tone", "\u2039Tone\u203A"},  // no example: its name
                                                 {"name", "lobby"}}));    // ping declares a name
}

TEST_F(ManualRunsTest, TestValuesReplaceAllButWhenAndWho) {
  Macro macro = reporter();
  setMacros({macro});
  // All four given values clash with ones the engine sets. "type" and "count" win, "firedAt" and
  // "@startedBy" lose, and "tone", which isn't given, keeps its placeholder.
  std::optional<RunRecord> record = runManually(
      macro, RunOptions(false, nullptr,
                        {{"type", "replayed"}, {"count", 9}, {"firedAt", "never"}, {"@startedBy", "Someone"}},
                        "Test values"));
  ASSERT_TRUE(record);
  EXPECT_EQ(triggerValues(*record), Value::dict({{"type", "replayed"},
                                                 {"@startedBy", "Test values"},
                                                 {"firedAt", "2026-11-28T13:05:00Z"},
                                                 {"count", 9},
                                                 {"tone", "\u2039Tone\u203A"},
                                                 {"name", "Test values"}}));
}

TEST_F(ManualRunsTest, LinksAndAgentsOnlyRunWhatIsOpenToThem) {
  Macro open = reporter();
  Macro disabled = reporter();
  // The engine finds macros by id, so each copy needs one of its own.
  disabled.id = Uuid::random();
  disabled.isEnabled = false;
  Macro snoozed = reporter();
  snoozed.id = Uuid::random();
  snoozed.snoozedUntil = now + seconds(3600);
  Macro closed = reporter();
  closed.id = Uuid::random();
  closed.allowsLinks = false;
  closed.allowsAgents = false;
  Macro missing = reporter();
  missing.id = Uuid::random();
  setMacros({open, disabled, snoozed, closed});

  EXPECT_TRUE(fromLink(open));
  // A snooze doesn't shut agents out, unlike a switched-off macro below.
  EXPECT_TRUE(forAgent(snoozed));
  for (const Macro* macro : {&disabled, &closed, &missing}) {
    EXPECT_FALSE(fromLink(*macro));
    EXPECT_FALSE(forAgent(*macro));
  }
  // By hand, a switched-off or snoozed macro runs; one that is missing does not.
  EXPECT_TRUE(runManually(disabled));
  EXPECT_TRUE(runManually(snoozed));
  EXPECT_FALSE(runManually(missing));

  run(engine->setPaused(true));
  EXPECT_FALSE(fromLink(open));
  EXPECT_FALSE(forAgent(open));
  EXPECT_TRUE(runManually(open));
  // The five are the link to open, the agent on snoozed, and by hand disabled, snoozed and, while
  // paused, open.
  EXPECT_EQ(ended().size(), 5u);  // nothing refused left a record
}

TEST_F(ManualRunsTest, ManualRunsLeaveNoLastEvent) {
  Macro macro = reporter();
  setMacros({macro});
  runManually(macro);
  fromLink(macro);
  // A handled trigger event does leave a last event, even if the conditions then hold the run
  // back.
  EXPECT_FALSE(lastEvents->event(macro.id));
}

}  // namespace
}  // namespace brindlet::testing
