/*
 * Runs the flow, variable and timer steps through a real engine and checks the run records they
 * leave: status, outputs, messages and the order of the logged steps. A test builds a macro from
 * steps, runs it by hand and reads the record; echo steps act as probes, since their resolved text
 * shows which steps ran and what the placeholders held. Many tests compare a dry run with a real
 * one. Within one test the engine, its clock and its stores are shared, so globals, timers and
 * records left by one run are still there for the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/run/engine_fixture.h"

namespace brindlet::testing {
namespace {

// Adds the echo probe and its reader to the engine fixture. A bare dry run follows one branch of
// an "if"; bothBranches must be asked for.
class FlowStepsTest : public EngineTest {
 protected:
  static RunOptions dryRun(bool bothBranches = false) {
    RunOptions options = dryRunOptions();
    options.bothBranches = bothBranches;
    return options;
  }

  // The "text" outputs of every "echo" step in the log, in order.
  static std::vector<std::string> echoes(const RunRecord& record) {
    // Reads the log rather than the macro, so a step that never ran is missing and a step in a
    // loop appears once for each pass. Every logged echo is expected to have a "text" output.
    std::vector<std::string> texts;
    for (const StepLog& log : record.steps) {
      if (log.type == "echo") texts.push_back(log.outputs.at("text").stringValue());
    }
    return texts;
  }

  static Step echo(std::string text) { return makeStep("echo", "echo1", {{"text", std::move(text)}}); }
};

TEST_F(FlowStepsTest, RepeatRunsItsStepsCountTimes) {
  struct Case {
    Value count;
    std::vector<std::string> passes;
  };
  // The placeholders of the loop are read under the step's name, and its index starts at 1.
  const std::vector<Case> cases = {
      {3, {"1/3", "2/3", "3/3"}},
      {2.5, {"1/3", "2/3", "3/3"}},  // taken to the nearest whole number
      {0, {}},
  };
  for (const Case& c : cases) {
    RunRecord record = runSteps({makeStep("repeat", "loop", {{"count", c.count}}, {echo("{{loop.index}}/{{loop.count}}")})});
    EXPECT_EQ(record.status, RunStatus::success);
    EXPECT_EQ(echoes(record), c.passes);
    // With a count of zero the repeat step itself is still logged, as the first entry, but it has
    // no outputs.
    if (c.passes.empty()) {
      EXPECT_TRUE(record.steps[0].outputs.empty());
    }
  }
  // The values just outside the range on either side. They fail the step instead of being clamped,
  // and the run's error puts the step's name in front of the reason.
  for (const Value& count : {Value(-1), Value(100001)}) {
    RunRecord record = runSteps({makeStep("repeat", "loop", {{"count", count}}, {echo("never")})});
    EXPECT_EQ(record.error, "\u201Cloop\u201D failed: Repeat count must be between 0 and 100000");
  }
}

TEST_F(FlowStepsTest, ForEachRunsOncePerItem) {
  // A text is split into its lines and blank ones are dropped, so "a\n\nb" has two items, and the
  // count says 2 and not 3.
  RunRecord record = runSteps(
      {makeStep("forEach", "each", {{"list", "a\n\nb"}}, {echo("{{each.index}}/{{each.count}}: {{each.item}}")})});
  EXPECT_EQ(echoes(record), (std::vector<std::string>{"1/2: a", "2/2: b"}));

  // A variable holding null stands for an empty list: the loop succeeds without a pass.
  record = runSteps({makeStep("setVariable", "set1", {{"name", "nothing"}, {"value", nullptr}}),
                     makeStep("forEach", "each", {{"list", "{{nothing}}"}}, {echo("never")})});
  EXPECT_EQ(record.status, RunStatus::success);
  EXPECT_TRUE(echoes(record).empty());
}

TEST_F(FlowStepsTest, IfTakesOneBranch) {
  // A run started by hand has the trigger type "manual", so the right side decides which branch is
  // taken. No operator is given, which compares for equality.
  for (bool holds : {true, false}) {
    RunRecord record = runSteps({makeStep("if", "if1", {{"left", "{{trigger.type}}"}, {"right", holds ? "manual" : "other"}},
                                          {echo("first")}, {echo("otherwise")})});
    EXPECT_EQ(echoes(record), std::vector<std::string>{holds ? "first" : "otherwise"});
    EXPECT_EQ(record.steps[0].outputs.at("result"), Value(holds));
  }
  // An operator the step doesn't know fails the run; it doesn't fall back to equality.
  RunRecord record = runSteps({makeStep("if", "if1", {{"operator", "bigger"}})});
  EXPECT_EQ(record.error, "\u201Cif1\u201D failed: Unknown comparison \u201Cbigger\u201D");
}

TEST_F(FlowStepsTest, ARehearsalShowsBothBranchesOfAnIf) {
  // "a" and "b" differ, so the otherwise branch is the one these values would take and is shown
  // first. The stop sits in the other branch and must not end the rehearsal, or the echo "after"
  // would be missing from the log.
  const Step branching = makeStep("if", "if1", {{"left", "a"}, {"right", "b"}},
                                  {echo("first"), makeStep("stop", "stop1")}, {echo("otherwise")});
  RunRecord record = runSteps({branching, echo("after")}, dryRun(true));
  EXPECT_EQ(echoes(record), (std::vector<std::string>{"otherwise", "first", "after"}));
  // The first entry is the "if" itself, marked as skipped because it chose no single branch; the
  // steps of its branches follow, indented by one.
  EXPECT_EQ(record.steps[0].status, RunStatus::skipped);
  EXPECT_EQ(record.steps[0].message,
            "On these values it would take the otherwise branch. Both are shown, that one first.");
  EXPECT_EQ(record.steps[1].indent, 1);

  // A dry run without the switch takes one branch, and a Stop & Return in it ends the run.
  record = runSteps({makeStep("if", "if1", {{"left", "a"}, {"right", "a"}}, {makeStep("stop", "stop1")}), echo("after")},
                    dryRun(false));
  EXPECT_TRUE(echoes(record).empty());
}

TEST_F(FlowStepsTest, SetVariableStoresForLaterStepsAlsoInADryRun) {
  // Variables live within the run, so a dry run really sets them and logs success, not skipped.
  for (const RunOptions& options : {RunOptions(), dryRun()}) {
    // The name is trimmed, so both steps write the same variable. The second overwrites it with
    // "hi", while set1.value keeps the first step's own output, a list that is written into the
    // text as JSON: "hi [1]".
    RunRecord record = runSteps({makeStep("setVariable", "set1", {{"name", " greeting "}, {"value", Value::list({1})}}),
                                 makeStep("setVariable", "set2", {{"name", "greeting"}, {"value", "hi"}}),
                                 echo("{{greeting}} {{set1.value}}")},
                                options);
    EXPECT_EQ(echoes(record), std::vector<std::string>{"hi [1]"});
    EXPECT_EQ(record.steps[0].status, RunStatus::success);
  }
}

TEST_F(FlowStepsTest, VariableNamesMustBeUsable) {
  struct Case {
    std::string type;
    std::string name;
    std::optional<std::string> error;
  };
  // "input" and "trigger" are refused for a variable, whose bare name would clash with the
  // placeholders that start with those words. A global is read as global.name, so "input" is
  // allowed there. A blank name is reported as a missing value, not as an invalid name.
  const std::vector<Case> cases = {
      {"setVariable", "input", "\u201Cinput\u201D isn't a valid variable name (use letters, numbers and _)"},
      {"setVariable", "trigger", "\u201Ctrigger\u201D isn't a valid variable name (use letters, numbers and _)"},
      {"setVariable", "2fast", "\u201C2fast\u201D isn't a valid variable name (use letters, numbers and _)"},
      {"setVariable", "  ", "Missing value for \u201Cname\u201D"},
      {"setGlobal", "input", std::nullopt},
      {"setGlobal", "a.b", "\u201Ca.b\u201D isn't a valid variable name (use letters, numbers and _)"},
  };
  for (const Case& c : cases) {
    RunRecord record = runSteps({makeStep(c.type, "set1", {{"name", c.name}, {"value", 1}})});
    if (c.error) {
      // Compares the step's own message, which lacks the “set1” failed: prefix that the run's
      // error has.
      EXPECT_EQ(record.steps[0].message, c.error) << c.name;
    } else {
      EXPECT_EQ(record.status, RunStatus::success) << c.name;
    }
  }
}

TEST_F(FlowStepsTest, SetGlobalChangesTheStoreOnlyForReal) {
  // The dry run leaves the store empty, yet still gives the value as an output, so that later
  // steps have something to show.
  RunRecord record = runSteps({makeStep("setGlobal", "global1", {{"name", "mode"}, {"value", 5}})}, dryRun());
  EXPECT_EQ(record.steps[0].status, RunStatus::skipped);
  EXPECT_EQ(record.steps[0].message, "Would set the global \u201Cmode\u201D to \u201C5\u201D");
  EXPECT_EQ(record.steps[0].outputs.at("value"), Value(5));
  EXPECT_TRUE(run(globals->all()).empty());

  record = runSteps({makeStep("setGlobal", "global1", {{"name", "mode"}, {"value", 5}}), echo("{{global.mode}}")});
  EXPECT_EQ(run(globals->get("mode")), Value(5));
  EXPECT_EQ(echoes(record), std::vector<std::string>{"5"});
}

TEST_F(FlowStepsTest, StartTimerStartsANamedCountdown) {
  // Nothing is started, so the end time is a placeholder text, while the seconds are already
  // worked out from the settings.
  RunRecord record =
      runSteps({makeStep("startTimer", "timer1", {{"name", "Tea"}, {"amount", 90}, {"unit", "seconds"}})}, dryRun());
  EXPECT_EQ(record.steps[0].message, "Would start the timer \u201CTea\u201D for 90 seconds");
  EXPECT_EQ(record.steps[0].outputs,
            (Value::Dict{{"timer", "Tea"}, {"endsAt", "\u2039When it will finish\u203A"}, {"seconds", 90}}));
  EXPECT_TRUE(run(timers->all()).empty());

  // Any other unit counts in minutes.
  record = runSteps({makeStep("startTimer", "timer1", {{"name", " Tea "}, {"amount", 2}, {"unit", "fortnights"}})});
  ASSERT_EQ(record.status, RunStatus::success);
  const Timestamp endsAt = now + seconds(120);
  // The end time is given as a short time of day in the current time zone. The expected text comes
  // from the same formatter, so the test doesn't depend on the zone of the machine.
  EXPECT_EQ(record.steps[0].outputs,
            (Value::Dict{{"timer", "Tea"},
                         {"endsAt", TimeZone::current().format(endsAt, DateStyle::none, DateStyle::shortStyle)},
                         {"seconds", 120}}));
  const std::vector<RunningTimer> running = run(timers->all());
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].endsAt, endsAt);
  // "Steps" is the name that runSteps gives its macro.
  EXPECT_EQ(running[0].startedBy, "Steps");

  // A countdown of zero is refused.
  record = runSteps({makeStep("startTimer", "timer1", {{"name", "Tea"}, {"amount", 0}})});
  EXPECT_EQ(record.status, RunStatus::failed);
}

TEST_F(FlowStepsTest, StopTimerSaysWhatWasLeft) {
  // The timer is started directly in the store, 90 seconds long. After 29.5 seconds 60.5 are left,
  // reported as the whole number 61. "tea" finds "Tea", so case doesn't matter in the name.
  run(timers->start("Tea", 90, "Test", now));
  now += seconds(29.5);
  RunRecord record = runSteps({makeStep("stopTimer", "stop1", {{"name", "tea"}})}, dryRun());
  EXPECT_EQ(record.steps[0].message, "Would stop the timer \u201Ctea\u201D");
  EXPECT_EQ(record.steps[0].outputs, (Value::Dict{{"wasRunning", true}, {"secondsLeft", 61}}));
  // The dry run reported the time left but must not have stopped the timer; the real run below
  // still needs it.
  EXPECT_EQ(run(timers->all()).size(), 1u);

  record = runSteps({makeStep("stopTimer", "stop1", {{"name", "tea"}})});
  EXPECT_EQ(record.steps[0].status, RunStatus::success);
  EXPECT_TRUE(run(timers->all()).empty());

  // Stopping a timer that isn't running is no failure: the step succeeds and says so in its
  // outputs.
  record = runSteps({makeStep("stopTimer", "stop1", {{"name", "tea"}})});
  EXPECT_EQ(record.steps[0].status, RunStatus::success);
  EXPECT_EQ(record.steps[0].outputs, (Value::Dict{{"wasRunning", false}, {"secondsLeft", 0}}));
  record = runSteps({makeStep("stopTimer", "stop1", {{"name", "tea"}})}, dryRun());
  EXPECT_EQ(record.steps[0].message, "Would stop the timer \u201Ctea\u201D, which isn't running");
}

TEST_F(FlowStepsTest, StopAndReturnHandsAValueBack) {
  // The value comes back as a list, not as its text. Only one step is logged, because the stop
  // ends the run before the echo.
  RunRecord record = runSteps({makeStep("stop", "stop1", {{"value", Value::list({"done"})}}), echo("never")});
  EXPECT_EQ(record.status, RunStatus::success);
  EXPECT_EQ(record.returnValue, Value::list({"done"}));
  EXPECT_EQ(record.steps.size(), 1u);
  EXPECT_EQ(record.steps[0].outputs.at("value"), Value::list({"done"}));
}

// Adds a pair of macros, a caller whose single step is "call" and the macro it runs. Both must be
// handed to the engine together, since the call finds its target by id among the macros set there.
class RunMacroTest : public FlowStepsTest {
 protected:
  // A macro with inputs "count" (default 1) and "name" (default "Ann") that returns them.
  Macro callee(std::vector<Step> steps = {makeStep("stop", "stop1", {{"value", "{{input.count}} {{input.name}}"}})}) {
    Macro macro = makeMacro("Callee", std::move(steps));
    macro.inputs = {makeInput("count", 1), makeInput("name", "Ann")};
    return macro;
  }

  // Starts a caller of a macro whose run waits until the test releases it.
  Started<std::optional<RunRecord>> startCallingAHeldMacro(Macro& caller, Macro& held) {
    // The called macro is built first because the caller's step stores its id. Both are handed
    // back so that a test can stop either by id. The echo after the hold leaves a step still to
    // come when a stopped run is released.
    held = callee({makeStep("hold", "hold1"), makeStep("echo", "echo1", {{"text", "a"}})});
    caller = makeMacro("Caller", {call(held)});
    setMacros({caller, held});
    // Only starts the run, without waiting for its end: the hold would keep it from finishing
    // until releaseHold is called.
    return start(engine->runManually(caller.id, {}, {}));
  }

  static Step call(const Macro& macro, Value::Dict inputs = {}) {
    // The target is stored as the text of its id, next to the inputs, whose keys have the form
    // "input.name".
    inputs.insert_or_assign("macro", macro.id.string());
    return makeStep("runMacro", "call", std::move(inputs));
  }

  RunRecord runCaller(const Macro& called, Value::Dict inputs = {}, RunOptions options = {}) {
    Macro caller = makeMacro("Caller", {call(called, std::move(inputs))});
    setMacros({caller, called});
    return *runManually(caller, std::move(options));
  }
};

TEST_F(RunMacroTest, RunsAnotherMacroAndTakesItsResult) {
  const Macro called = callee();
  // The count replaces the default 1, the empty name falls back to "Ann", and the input the macro
  // doesn't declare does no harm, which gives "3 Ann".
  RunRecord record = runCaller(called, {{"input.count", 3}, {"input.name", ""}, {"input.extra", "x"}});
  EXPECT_EQ(record.status, RunStatus::success);
  EXPECT_EQ(record.steps[0].outputs.at("result"), Value("3 Ann"));

  // The called run is a run of its own, started by the caller.
  std::vector<RunRecord> finished = ended();
  // Records are kept in the order the runs end, so the called run comes before its caller.
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[0].macroName, "Callee");
  EXPECT_EQ(finished[0].trigger, "Called by Caller");
  EXPECT_NE(finished[0].id, finished[1].id);
}

TEST_F(RunMacroTest, AFailedOrCancelledCallFailsTheStep) {
  // Each level wraps the error of the one below: the failing step, then the called macro, then the
  // calling step.
  RunRecord record = runCaller(callee({makeStep("fail", "fail1", {{"message", "Disk full"}})}));
  EXPECT_EQ(record.error, "\u201Ccall\u201D failed: Macro \u201CCallee\u201D failed: \u201Cfail1\u201D failed: Disk full");

  // Stopping only the called macro ends the call as cancelled.
  Macro caller, held;
  Started<std::optional<RunRecord>> result = startCallingAHeldMacro(caller, held);
  // The stop has to come before the release; a hold released first would let the called run finish
  // normally.
  run(engine->stop(held.id));
  releaseHold();
  EXPECT_EQ(result.get()->error, "\u201Ccall\u201D failed: Macro \u201CCallee\u201D was cancelled");
}

TEST_F(RunMacroTest, StoppingTheCallerCancelsTheCalledRun) {
  Macro caller, held;
  Started<std::optional<RunRecord>> result = startCallingAHeldMacro(caller, held);
  // Only the caller is stopped by name here; the called run must be cancelled along with it, and
  // still ends first.
  run(engine->stop(caller.id));
  releaseHold();
  EXPECT_EQ(result.get()->status, RunStatus::cancelled);
  std::vector<RunRecord> finished = ended();
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[0].macroName, "Callee");
  EXPECT_EQ(finished[0].status, RunStatus::cancelled);
}

TEST_F(RunMacroTest, AMissingMacroCannotBeRunAlsoInADryRun) {
  Macro gone = callee();
  Macro caller = makeMacro("Caller", {call(gone)});
  // Only the caller is set, so the id in its step is well formed but leads nowhere. A dry run
  // fails too, instead of saying that it would run the macro.
  setMacros({caller});
  for (const RunOptions& options : {RunOptions(), dryRun()}) {
    EXPECT_EQ(runManually(caller, options)->error, "\u201Ccall\u201D failed: The macro to run no longer exists");
  }
  // Text that is no id at all gets the same error as an id without a macro.
  caller.actions = {makeStep("runMacro", "call", {{"macro", "not an id"}})};
  setMacros({caller});
  EXPECT_EQ(runManually(caller)->error, "\u201Ccall\u201D failed: The macro to run no longer exists");
}

TEST_F(RunMacroTest, ADryRunOnlySaysWhatItWouldRun) {
  RunRecord record = runCaller(callee(), {}, dryRun());
  EXPECT_EQ(record.steps[0].status, RunStatus::skipped);
  EXPECT_EQ(record.steps[0].message, "Would run the macro \u201CCallee\u201D");
  EXPECT_EQ(record.steps[0].outputs.at("result"), Value("\u2039Returned value\u203A"));
  // A single ended record shows that the called macro wasn't started, not even as a dry run.
  EXPECT_EQ(ended().size(), 1u);
}

TEST_F(RunMacroTest, CallsNestAtMostSixteenDeep) {
  // Made in two steps because the macro's own id has to exist before its call can refer to it.
  Macro recursive = makeMacro("Recursive");
  recursive.actions = {call(recursive)};
  setMacros({recursive});
  RunRecord record = *runManually(recursive);
  EXPECT_EQ(record.status, RunStatus::failed);

  // Seventeen runs: depths 0 to 16; the deepest fails before looking at its target.
  std::vector<RunRecord> finished = ended();
  ASSERT_EQ(finished.size(), 17u);
  // The innermost run ends first, so the first record holds the plain limit error and the next one
  // wraps it once.
  EXPECT_EQ(finished[0].error,
            "\u201Ccall\u201D failed: Macros are calling each other too deeply (limit 16)");
  EXPECT_EQ(finished[1].error, "\u201Ccall\u201D failed: Macro \u201CRecursive\u201D failed: " + *finished[0].error);
}

}  // namespace
}  // namespace brindlet::testing
