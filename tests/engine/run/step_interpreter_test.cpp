/*
 * Runs short step lists through the engine and checks the record each leaves: status, error,
 * return value and one log line per step reached. The tests cover disabled steps, failures with
 * and without continuing, nesting, early return, dry runs, stepping through with a gate, and
 * cancellation. Tests that need to act in the middle of a run start it without waiting, use the
 * gate or the engine, drain the executor and only then read the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/run/engine_fixture.h"
#include "run/step_gate.h"

namespace brindlet::testing {
namespace {

class StepInterpreterTest : public EngineTest {
 protected:
  // With readsNothing the dry run also skips actions that merely read, such as "peek" below.
  static RunOptions dryRun(bool readsNothing = false) {
    RunOptions options = dryRunOptions();
    options.readsNothing = readsNothing;
    return options;
  }

  static Step disabled(Step step) {
    step.isEnabled = false;
    return step;
  }

  static Step continuing(Step step) {
    step.continueOnError = true;
    return step;
  }

  // An If whose comparison holds.
  static Step ifTrue(std::string name, std::vector<Step> children) {
    return makeStep("if", std::move(name), {{"left", "a"}, {"right", "a"}}, std::move(children));
  }

  // The part of a log entry that tests can spell out in full; ids, outputs and durations are left
  // out. PrintTo makes a failed comparison readable, for instance "deep@2", then the status and
  // "Disk full".
  struct LogLine {
    std::string name;
    int indent;
    RunStatus status;
    std::optional<std::string> message;
    friend bool operator==(const LogLine&, const LogLine&) = default;
    friend void PrintTo(const LogLine& line, std::ostream* out) {
      *out << line.name << "@" << line.indent << " " << rawValue(line.status) << " " << line.message.value_or("-");
    }
  };

  static std::vector<LogLine> log(const RunRecord& record) {
    std::vector<LogLine> lines;
    for (const StepLog& step : record.steps) lines.push_back({step.name, step.indent, step.status, step.message});
    return lines;
  }
};

// A disabled If takes its children with it, and a disabled step of an unknown type does not fail
// the run.
TEST_F(StepInterpreterTest, DisabledStepsLeaveNoTrace) {
  RunRecord record = runSteps({disabled(ifTrue("if1", {makeStep("fail", "fail1", {{"message", "no"}})})),
                               disabled(makeStep("nowhere", "nowhere1"))});
  EXPECT_EQ(record.status, RunStatus::success);
  EXPECT_TRUE(record.steps.empty());
}

TEST_F(StepInterpreterTest, ALogLineDescribesTheStepAndItsOutputs) {
  // The text is 500 characters, longer than the log keeps: the entry below holds the first 400 and
  // an ellipsis.
  Step step = makeStep("echo", "echo1", {{"text", std::string(500, 'x')}});
  step.label = "  Say it \n";
  RunRecord record = runSteps({ifTrue("if1", {step})});
  // Stops the test here if the child has no entry, because steps[1] is read next.
  ASSERT_EQ(record.steps.size(), 2u);
  const StepLog& log = record.steps[1];
  EXPECT_EQ(log.stepID, step.id);
  EXPECT_EQ(log.name, "echo1");
  EXPECT_EQ(log.type, "echo");
  EXPECT_EQ(log.label, "Say it");
  EXPECT_EQ(log.indent, 1);
  EXPECT_EQ(log.status, RunStatus::success);
  EXPECT_FALSE(log.message);
  EXPECT_EQ(log.outputs.at("text"), Value(std::string(400, 'x') + "\u2026"));
  EXPECT_EQ(log.outputs.at("step"), Value("echo1"));
  EXPECT_EQ(log.outputs.at("macro"), Value("Steps"));
  // The If is still running while its child runs, so its time can't be shorter than the child's.
  EXPECT_GE(record.steps[0].duration, log.duration);
}

TEST_F(StepInterpreterTest, AStepOfAnUnknownTypeFails) {
  RunRecord record = runSteps({makeStep("nowhere", "nowhere1"), makeStep("echo", "echo1", {{"text", "never"}})});
  EXPECT_EQ(record.status, RunStatus::failed);
  // The run's error names the step, while the step's own log line holds only the cause. The echo
  // after it has no line, since it was never reached.
  EXPECT_EQ(record.error, "\u201Cnowhere1\u201D failed: Unknown item type \u201Cnowhere\u201D");
  EXPECT_EQ(log(record), std::vector<LogLine>({{"nowhere1", 0, RunStatus::failed, "Unknown item type \u201Cnowhere\u201D"}}));

  // Continuing on error: the failure becomes the step's "error" output.
  record = runSteps({continuing(makeStep("nowhere", "nowhere1")),
                     makeStep("echo", "echo1", {{"text", "{{nowhere1.error}}"}})});
  EXPECT_EQ(record.status, RunStatus::success);
  EXPECT_EQ(record.steps[0].status, RunStatus::failed);
  EXPECT_EQ(record.steps[1].outputs.at("text"), Value("Unknown item type \u201Cnowhere\u201D"));
}

TEST_F(StepInterpreterTest, ANestedFailureNamesTheInnermostStep) {
  // Builds outer, holding inner, holding the failing deep, followed by a step that reads outer's
  // error. Only outer can be told to continue.
  auto nested = [](bool outerContinues) {
    Step outer = ifTrue("outer", {ifTrue("inner", {makeStep("fail", "deep", {{"message", "Disk full"}})})});
    outer.continueOnError = outerContinues;
    return std::vector<Step>{outer, makeStep("echo", "after", {{"text", "{{outer.error}}"}})};
  };

  RunRecord record = runSteps(nested(false));
  EXPECT_EQ(record.status, RunStatus::failed);
  EXPECT_EQ(record.error, "\u201Cdeep\u201D failed: Disk full");
  // Lines stand in the order the steps began, so a parent comes before the child that made it
  // fail. The parents say only that something nested failed; the cause is on deep's line and in
  // the run's error.
  EXPECT_EQ(log(record), std::vector<LogLine>({{"outer", 0, RunStatus::failed, "A nested step failed"},
                                               {"inner", 1, RunStatus::failed, "A nested step failed"},
                                               {"deep", 2, RunStatus::failed, "Disk full"}}));

  record = runSteps(nested(true));
  EXPECT_EQ(record.status, RunStatus::success);
  // The failure still passes through inner, which does not continue, and is caught at outer. That
  // is why only outer's message ends in "(continuing)".
  EXPECT_EQ(log(record), std::vector<LogLine>({{"outer", 0, RunStatus::failed, "A nested step failed (continuing)"},
                                               {"inner", 1, RunStatus::failed, "A nested step failed"},
                                               {"deep", 2, RunStatus::failed, "Disk full"},
                                               {"after", 0, RunStatus::success, std::nullopt}}));
  // The error output holds the innermost cause, not the "A nested step failed" of outer's log
  // line. The If's own result output is kept beside it.
  EXPECT_EQ(record.steps[0].outputs.at("error"), Value("Disk full"));
  EXPECT_EQ(record.steps[0].outputs.at("result"), Value(true));
  EXPECT_EQ(record.steps[3].outputs.at("text"), Value("Disk full"));
}

TEST_F(StepInterpreterTest, AMissingOutputCannotBeReferenced) {
  RunRecord record = runSteps({makeStep("note", "note1"), makeStep("echo", "echo1", {{"text", "{{note1.other}}"}})});
  // The step note1 ran, but naming an output it doesn't have is an error, not empty text.
  EXPECT_EQ(record.error, "\u201Cecho1\u201D failed: Unknown variable \u201Cnote1.other\u201D");
}

TEST_F(StepInterpreterTest, StopAndReturnEndsEveryEnclosingList) {
  // The repeat index starts at 1, so the stop in the first of five passes returns 1. Neither the
  // remaining passes nor the echo after the If leave a line, and the enclosing steps still count
  // as successes.
  RunRecord record = runSteps(
      {ifTrue("if1", {makeStep("repeat", "repeat1", {{"count", 5}}, {makeStep("stop", "stop1", {{"value", "{{repeat1.index}}"}})})}),
       makeStep("echo", "never", {{"text", "no"}})});
  EXPECT_EQ(record.status, RunStatus::success);
  EXPECT_EQ(record.returnValue, Value(1));
  EXPECT_EQ(log(record), std::vector<LogLine>({{"if1", 0, RunStatus::success, std::nullopt},
                                               {"repeat1", 1, RunStatus::success, std::nullopt},
                                               {"stop1", 2, RunStatus::success, std::nullopt}}));
}

TEST_F(StepInterpreterTest, ADryRunDescribesWhatItWouldChange) {
  RunRecord record = runSteps({makeStep("note", "note1", {{"title", "Done"}, {"message", "Copied\nto the clipboard"}}),
                               makeStep("echo", "echo1", {{"text", "{{note1.id}}"}})},
                              dryRun());
  EXPECT_TRUE(record.isDryRun);
  // Nothing was really posted. The line below tells what would have happened, and the message in
  // it is cut at its first line break.
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(log(record), std::vector<LogLine>({{"note1", 0, RunStatus::skipped, "Would: Notify (Title: Done; Message: Copied)"},
                                               {"echo1", 0, RunStatus::success, std::nullopt}}));
  // The skipped step still gets a placeholder output, so the echo that refers to its id resolves
  // and doesn't fail as an unknown variable.
  EXPECT_EQ(record.steps[0].outputs, (Value::Dict{{"id", "\u2039Note id\u203A"}}));
  EXPECT_EQ(record.steps[1].outputs.at("text"), Value("\u2039Note id\u203A"));
}

TEST_F(StepInterpreterTest, WhichActionsADryRunCarriesOut) {
  struct Case {
    std::string type;
    bool readsNothing;
    bool carriedOut;
  };
  // A plain dry run carries out "peek" and "calculate" but not "note". With readsNothing "peek" is
  // skipped too, while "calculate" still runs.
  const std::vector<Case> cases = {
      {"peek", false, true},  {"peek", true, false},        {"calculate", true, true},
      {"note", false, false}, {"calculate", false, true},
  };
  for (const Case& c : cases) {
    RunRecord record = runSteps({makeStep(c.type, "step1", {{"expression", "1 + 1"}})}, dryRun(c.readsNothing));
    EXPECT_EQ(record.steps[0].status, c.carriedOut ? RunStatus::success : RunStatus::skipped)
        << c.type << (c.readsNothing ? " reading nothing" : "");
  }
  // Of the two "peek" cases only the one that may read got through, so the count is 1 and not 2.
  EXPECT_EQ(peeks, 1);
  EXPECT_TRUE(notes.empty());
}

TEST_F(StepInterpreterTest, ADryRunSendsARecordAfterEveryStepThatWentWell) {
  runSteps({makeStep("echo", "echo1", {{"text", "a"}}), makeStep("note", "note1"),
            continuing(makeStep("nowhere", "nowhere1")), makeStep("echo", "echo2", {{"text", "b"}})},
           dryRun());
  std::vector<std::size_t> logged;
  // The failed step adds the third log line but sends no record, so the sizes jump from 2 to 4.
  // The skipped note counts as having gone well.
  for (const RunRecord& record : records) logged.push_back(record.steps.size());
  // Start, after echo1, after note1, (nothing for the failure), after echo2, final.
  EXPECT_EQ(logged, (std::vector<std::size_t>{0, 1, 2, 4, 4}));
}

TEST_F(StepInterpreterTest, StepThroughPausesBeforeEveryEnabledStep) {
  std::shared_ptr<StepGate> gate = StepGate::make(io.get_executor());
  std::vector<Uuid> pausedBefore;
  gate->setOnPause([&](const Uuid& step) { pausedBefore.push_back(step); });
  Step first = makeStep("echo", "echo1", {{"text", "a"}});
  Step second = makeStep("echo", "echo2", {{"text", "b"}});
  Macro macro = makeMacro("Steps", {first, disabled(makeStep("echo", "off")), second});
  setMacros({macro});

  // The run is started but not waited for. It goes as far as the gate's first pause, so the first
  // step's id is already reported on the next line.
  Started<std::optional<RunRecord>> result = start(engine->runManually(macro.id, {}, RunOptions(false, gate, {}, std::nullopt)));
  EXPECT_EQ(pausedBefore, std::vector<Uuid>{first.id});
  gate->step();
  drain();
  // The disabled step between the two causes no pause.
  EXPECT_EQ(pausedBefore, (std::vector<Uuid>{first.id, second.id}));
  gate->step();
  drain();
  ASSERT_TRUE(result.isReady());
  EXPECT_EQ(result.get()->trigger, "Step through");
  std::vector<std::size_t> logged;
  // A record is also sent at each pause, before the step adds its line, so the sizes come in
  // pairs.
  for (const RunRecord& record : records) logged.push_back(record.steps.size());
  // Start, before echo1, after it, before echo2, after it, final.
  EXPECT_EQ(logged, (std::vector<std::size_t>{0, 0, 1, 1, 2, 2}));
}

TEST_F(StepInterpreterTest, StoppingOrLettingGoOfTheGateCancelsTheRun) {
  Macro macro = makeMacro("Steps", {makeStep("echo", "echo1", {{"text", "a"}}), makeStep("echo", "echo2", {{"text", "b"}})});
  setMacros({macro});
  // Both ways of ending the wait must give the same result: an explicit stop, and dropping the
  // test's pointer to the gate.
  for (bool letGo : {false, true}) {
    std::shared_ptr<StepGate> gate = StepGate::make(io.get_executor());
    Started<std::optional<RunRecord>> result =
        start(engine->runManually(macro.id, {}, RunOptions(false, gate, {}, std::nullopt)));
    // Lets the first step run, so the run is waiting before echo2 with one line logged when it is
    // ended.
    gate->step();
    drain();
    if (letGo) {
      // This ends the run only if the engine doesn't keep the gate alive while it waits; otherwise
      // the wait would stay open and the result never become ready.
      gate.reset();
    } else {
      gate->stop();
    }
    drain();
    ASSERT_TRUE(result.isReady());
    EXPECT_EQ(result.get()->status, RunStatus::cancelled);
    EXPECT_EQ(result.get()->steps.size(), 1u);  // no line for the step it stopped before
  }
}

TEST_F(StepInterpreterTest, ARunStoppedWhilePausedCarriesOutNoFurtherStep) {
  Macro macro = makeMacro("Steps", {makeStep("note", "note1"), makeStep("echo", "echo1", {{"text", "a"}})});
  setMacros({macro});
  std::shared_ptr<StepGate> gate = StepGate::make(io.get_executor());
  Started<std::optional<RunRecord>> result =
      start(engine->runManually(macro.id, {}, RunOptions(false, gate, {}, std::nullopt)));
  // The run is cancelled while it waits before note1. The step that follows does release the gate,
  // but the run must notice the cancellation before carrying out the action, so no note is posted.
  run(engine->stop(macro.id));
  gate->step();
  drain();
  ASSERT_TRUE(result.isReady());
  EXPECT_EQ(result.get()->status, RunStatus::cancelled);
  EXPECT_TRUE(result.get()->steps.empty());
  EXPECT_TRUE(notes.empty());
}

TEST_F(StepInterpreterTest, ACancelledStepIsLoggedCancelled) {
  // The step is set to continue on error to show that cancellation isn't treated as an error: the
  // run still ends and echo1 gets no line.
  Macro macro = makeMacro("Steps", {continuing(makeStep("hold", "hold1")), makeStep("echo", "echo1", {{"text", "a"}})});
  setMacros({macro});
  Started<std::optional<RunRecord>> result = start(engine->runManually(macro.id, {}, {}));
  // The stop arrives while the step is still held. The hold is released afterwards, so that the
  // run can finish and be read.
  run(engine->stop(macro.id));
  releaseHold(true);
  const RunRecord record = *result.get();
  EXPECT_EQ(record.status, RunStatus::cancelled);
  // A cancelled run carries no error text, and the step's line has no message either.
  EXPECT_FALSE(record.error);
  EXPECT_EQ(log(record), std::vector<LogLine>({{"hold1", 0, RunStatus::cancelled, std::nullopt}}));
}

}  // namespace
}  // namespace brindlet::testing
