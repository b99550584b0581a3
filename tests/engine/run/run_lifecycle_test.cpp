/*
 * Follows runs from start to end: how they share a macro under each concurrency policy, how
 * conditions hold them back, how they are cancelled, and whom their end sets off. The tests fire
 * triggers with handle() or ask for runs directly, and read the records the engine sends, which
 * gather in "records" in the order sent. A "hold" step keeps a run under way until releaseHold(),
 * so a test can stop, withdraw or add runs at a known point. Tests that go through several cases
 * clear "records" first, as the engine and its records are shared by the cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/run/engine_fixture.h"

namespace brindlet::testing {
namespace {

class RunLifecycleTest : public EngineTest {
 protected:
  // A macro whose one step waits until the test releases it.
  Macro holding(ConcurrencyPolicy policy) {
    // The echo after the hold tells how far a run got: two logged steps mean it went on after the
    // release, one that it was cancelled there.
    Macro macro = makeMacro("Holder", {makeStep("hold", "hold1"), makeStep("echo", "echo1", {{"text", "after"}})});
    macro.concurrency = policy;
    return macro;
  }

  bool isRunning(const Macro& macro) { return run(engine->isRunning(macro.id)); }

  // Takes in start records as well as final ones, so a run that started and ended appears twice
  // under the same id. That makes the order between runs visible.
  std::vector<std::pair<Uuid, RunStatus>> runEvents() const {
    std::vector<std::pair<Uuid, RunStatus>> events;
    for (const RunRecord& record : records) events.emplace_back(record.id, record.status);
    return events;
  }

  // A macro that reports every other macro's finish: "macro event: error".
  Macro watcher() {
    // It listens for "macro" events alone, so the pings that start the other macros don't start
    // it. After a success the error is empty and the text ends in ": ".
    return makeMacro("Watcher",
                     {makeStep("echo", "seen", {{"text", "{{trigger.macro}} {{trigger.event}}: {{trigger.error}}"}})},
                     {makeTrigger("macro")});
  }

  std::vector<std::string> watcherSaw() const {
    std::vector<std::string> seen;
    for (const RunRecord& record : ended()) {
      if (record.macroName == "Watcher") seen.push_back(record.steps[0].outputs.at("text").stringValue());
    }
    return seen;
  }
};

TEST_F(RunLifecycleTest, ARunSendsItsStartAndFinalRecords) {
  Macro macro = makeMacro("Greeter", {makeStep("echo", "echo1", {{"text", "hi"}})});
  setMacros({macro});
  std::vector<Engine::RunTask> runs = handle("ping");
  const RunRecord final = *run(runs.at(0).wait());

  // One record as the run starts, without steps or an end, and one when it is over. The second
  // equals what wait() returned.
  ASSERT_EQ(records.size(), 2u);
  const RunRecord& start = records[0];
  EXPECT_EQ(start.id, final.id);
  EXPECT_EQ(start.status, RunStatus::running);
  EXPECT_FALSE(start.endedAt);
  EXPECT_TRUE(start.steps.empty());
  EXPECT_EQ(start.macroID, macro.id);
  EXPECT_EQ(start.macroName, "Greeter");
  EXPECT_EQ(start.trigger, "Ping");

  EXPECT_EQ(records[1], final);
  EXPECT_EQ(final.status, RunStatus::success);
  // The engine takes its time from the fixture, so the end can be compared exactly.
  EXPECT_EQ(final.endedAt, now);
  EXPECT_FALSE(final.error);
  ASSERT_EQ(final.steps.size(), 1u);
  EXPECT_EQ(final.steps[0].outputs.at("text"), Value("hi"));
  EXPECT_FALSE(final.isDryRun);
}

TEST_F(RunLifecycleTest, TheDropPolicyIgnoresTriggersWhileItRuns) {
  Macro macro = holding(ConcurrencyPolicy::drop);
  setMacros({macro});
  std::vector<Engine::RunTask> first = handle("ping");
  EXPECT_TRUE(isRunning(macro));

  // A dropped trigger still gives a task to wait on, and a record of its own.
  EXPECT_EQ(handle("ping").size(), 1u);
  std::optional<RunRecord> manual = runManually(macro);
  ASSERT_TRUE(manual);
  EXPECT_EQ(manual->status, RunStatus::dropped);
  EXPECT_EQ(manual->error, "Already running, so this trigger was ignored.");
  EXPECT_EQ(manual->trigger, "Manual");
  // The first run is still at its hold and has no final record yet, so these two are the refused
  // ping and the refused manual run, in that order.
  std::vector<RunRecord> refused = ended();
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].status, RunStatus::dropped);
  EXPECT_EQ(refused[0].trigger, "Ping");

  releaseHold();
  EXPECT_EQ(run(first.at(0).wait())->status, RunStatus::success);
  EXPECT_FALSE(isRunning(macro));
  // A refused run that had started after all would have left a hold here.
  EXPECT_TRUE(holds.empty());
}

TEST_F(RunLifecycleTest, QueuedRunsRunOneAfterAnotherAndStopEndsOnlyTheCurrentOne) {
  Macro macro = holding(ConcurrencyPolicy::queue);
  setMacros({macro});
  std::vector<Engine::RunTask> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(handle("ping").at(0));
  ASSERT_EQ(holds.size(), 1u);  // only the first run has started
  ASSERT_EQ(records.size(), 1u);

  // Stop doesn't cut a hold step short. The run notices it once the hold is released, before its
  // next step, so the release has to follow.
  run(engine->stop(macro.id));
  releaseHold();
  EXPECT_EQ(run(runs[0].wait())->status, RunStatus::cancelled);
  ASSERT_EQ(holds.size(), 1u);  // the second has begun
  // The first release ends the second run, which lets the third begin and reach its hold; the next
  // one frees the third.
  releaseHold();
  releaseHold();
  EXPECT_EQ(run(runs[1].wait())->status, RunStatus::success);
  EXPECT_EQ(run(runs[2].wait())->status, RunStatus::success);

  // Each run starts only after the one before it has ended.
  std::vector<std::pair<Uuid, RunStatus>> events = runEvents();
  ASSERT_EQ(events.size(), 6u);
  // Records come in pairs, a start and then the end of the same run. Two runs overlapping would
  // put two starts side by side.
  for (std::size_t i = 0; i < 6; i += 2) {
    EXPECT_EQ(events[i].second, RunStatus::running);
    EXPECT_EQ(events[i + 1].first, events[i].first);
  }
  // The cancelled run's step log shows where it stopped.
  const RunRecord cancelled = ended().at(0);
  ASSERT_EQ(cancelled.steps.size(), 1u);
  // The hold itself ended normally after its release; the run was cancelled between the steps.
  EXPECT_EQ(cancelled.steps[0].status, RunStatus::success);
  EXPECT_FALSE(cancelled.error);
}

TEST_F(RunLifecycleTest, ParallelRunsGoSideBySide) {
  Macro macro = holding(ConcurrencyPolicy::parallel);
  setMacros({macro});
  std::vector<Engine::RunTask> first = handle("ping");
  std::vector<Engine::RunTask> second = handle("ping");
  EXPECT_EQ(holds.size(), 2u);
  // Here one stop reaches both runs, as both are under way, where in a queue it leaves the waiting
  // ones alone.
  run(engine->stop(macro.id));
  releaseHold();
  releaseHold();
  EXPECT_EQ(run(first.at(0).wait())->status, RunStatus::cancelled);
  EXPECT_EQ(run(second.at(0).wait())->status, RunStatus::cancelled);
  EXPECT_FALSE(isRunning(macro));
}

// An agent that gives up withdraws its own run and no other: the person's run beside it, or
// ahead of it in the queue, goes on to its end.
TEST_F(RunLifecycleTest, AWithdrawnAgentRunEndsAloneWhereverItIs) {
  for (const ConcurrencyPolicy policy : {ConcurrencyPolicy::parallel, ConcurrencyPolicy::queue}) {
    SCOPED_TRACE(rawValue(policy));
    records.clear();
    Macro macro = holding(policy);
    macro.allowsAgents = true;
    setMacros({macro});
    Started<std::optional<RunRecord>> persons = start(engine->runManually(macro.id, {}, {}));
    CancellationSource agent;
    Started<std::optional<RunRecord>> agents = start(engine->runForAgent(macro.id, {}, agent.token()));
    // Side by side both runs are at their holds. In the queue the agent's run waits behind the
    // person's and has no hold yet.
    ASSERT_EQ(holds.size(), policy == ConcurrencyPolicy::parallel ? 2u : 1u);

    agent.cancel();
    drain();
    if (policy == ConcurrencyPolicy::queue) {
      // Out of the queue at once, never started, while the person's run still waits.
      ASSERT_TRUE(agents.isReady());
      EXPECT_FALSE(persons.isReady());
      // The person's start and the agent's cancelled end. A run withdrawn while it waits gets no
      // start record.
      EXPECT_EQ(records.size(), 2u);
    }
    while (!holds.empty()) releaseHold();
    ASSERT_TRUE(persons.isReady());
    ASSERT_TRUE(agents.isReady());
    EXPECT_EQ(persons.get()->status, RunStatus::success);
    // Both steps ran, so the agent's withdrawal didn't touch this run.
    EXPECT_EQ(persons.get()->steps.size(), 2u);
    EXPECT_EQ(agents.get()->status, RunStatus::cancelled);
    EXPECT_EQ(agents.get()->trigger, "AI agent");
    EXPECT_FALSE(agents.get()->error);
    // Both are recorded as they ended.
    EXPECT_EQ(ended(), (std::vector<RunRecord>{policy == ConcurrencyPolicy::queue ? *agents.get() : *persons.get(),
                                                policy == ConcurrencyPolicy::queue ? *persons.get() : *agents.get()}));
    EXPECT_FALSE(isRunning(macro));
  }
}

// A run that leaves the queue before its turn doesn't bring the next one's forward: each run
// still starts only after the one ahead has ended; and a withdrawn run that has had its turn
// stops before its next step.
TEST_F(RunLifecycleTest, TheQueueKeepsItsOrderWhenARunLeavesIt) {
  // Four runs line up: one by hand, two for agents with a token each, and another by hand.
  // Separate tokens let the test withdraw the second while it waits and the third during its turn.
  Macro macro = holding(ConcurrencyPolicy::queue);
  macro.allowsAgents = true;
  setMacros({macro});
  Started<std::optional<RunRecord>> first = start(engine->runManually(macro.id, {}, {}));
  CancellationSource waiting;
  Started<std::optional<RunRecord>> leaves = start(engine->runForAgent(macro.id, {}, waiting.token()));
  CancellationSource later;
  Started<std::optional<RunRecord>> third = start(engine->runForAgent(macro.id, {}, later.token()));
  Started<std::optional<RunRecord>> fourth = start(engine->runManually(macro.id, {}, {}));

  waiting.cancel();
  drain();
  ASSERT_TRUE(leaves.isReady());
  EXPECT_EQ(leaves.get()->status, RunStatus::cancelled);
  EXPECT_EQ(holds.size(), 1u);  // the third waits for the first still
  releaseHold();
  EXPECT_EQ(first.get()->status, RunStatus::success);
  ASSERT_EQ(holds.size(), 1u);  // the third has begun
  // By now the third run is inside its hold, so unlike the one withdrawn from the queue it needs a
  // release before it can end, and it keeps that step in its log.
  later.cancel();
  releaseHold();
  EXPECT_EQ(third.get()->status, RunStatus::cancelled);
  ASSERT_EQ(third.get()->steps.size(), 1u);
  releaseHold();
  EXPECT_EQ(fourth.get()->status, RunStatus::success);

  // first starts, the withdrawn one ends, first ends, third starts and ends, fourth likewise.
  const std::vector<std::pair<Uuid, RunStatus>> expected{
      {first.get()->id, RunStatus::running},  {leaves.get()->id, RunStatus::cancelled},
      {first.get()->id, RunStatus::success},  {third.get()->id, RunStatus::running},
      {third.get()->id, RunStatus::cancelled}, {fourth.get()->id, RunStatus::running},
      {fourth.get()->id, RunStatus::success}};
  // Seven events in all: two for each of the three runs that started and one for the run that left
  // the queue.
  EXPECT_EQ(runEvents(), expected);
}

TEST_F(RunLifecycleTest, StopAndIsRunningOfAMacroWithoutRuns) {
  Macro macro = makeMacro("Idle");
  setMacros({macro});
  // Stopping a macro with nothing under way must neither fail nor leave a record.
  run(engine->stop(macro.id));
  EXPECT_FALSE(isRunning(macro));
  EXPECT_TRUE(records.empty());
}

TEST_F(RunLifecycleTest, ConditionsHoldRunsBackWithTheirName) {
  struct Case {
    Value flag;
    bool negate;
    std::optional<std::string> heldWith;
  };
  // The condition is met when the flag differs from "negate": true with false and false with true
  // run, the two equal pairs are held. A negated condition has "Not: " before its name in the
  // message.
  const std::vector<Case> cases = {
      {true, false, std::nullopt},
      {false, false, "Its condition \u201CFlag\u201D wasn't met."},
      {true, true, "Its condition \u201CNot: Flag\u201D wasn't met."},
      {false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    records.clear();
    Macro macro = makeMacro("Flagged");
    ConditionConfig condition;
    condition.type = "flag";
    condition.params = {{"value", c.flag}};
    condition.negate = c.negate;
    macro.conditions = {condition};
    setMacros({macro});
    std::optional<RunRecord> result = run(handle("ping").at(0).wait());
    // The last event is recorded before the conditions are looked at.
    EXPECT_TRUE(lastEvents->event(macro.id));
    if (!c.heldWith) {
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, RunStatus::success);
      continue;
    }
    // A held run gives its waiter nothing, yet one record is sent that says why. There is no start
    // record before it.
    EXPECT_FALSE(result);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].status, RunStatus::held);
    EXPECT_EQ(records[0].error, c.heldWith);
    EXPECT_EQ(records[0].trigger, "Ping");
  }
}

TEST_F(RunLifecycleTest, AConditionThatCannotBeCheckedFailsTheTrigger) {
  struct Case {
    ConditionConfig condition;
    std::string error;
  };
  // The three fail at different points: finding the condition's type, filling in its variable, and
  // reading the value as true or false.
  ConditionConfig unknown;
  unknown.type = "weather";
  ConditionConfig unresolved;
  unresolved.type = "flag";
  unresolved.params = {{"value", "{{step1.x}}"}};  // conditions see no step outputs
  ConditionConfig unreadable;
  unreadable.type = "flag";
  unreadable.params = {{"value", "maybe"}};
  const std::vector<Case> cases = {
      {unknown, "Condition failed: Unknown item type \u201Cweather\u201D"},
      {unresolved, "Condition failed: Unknown variable \u201Cstep1.x\u201D"},
      {unreadable, "Condition failed: Can't convert \u201Cmaybe\u201D to true/false"},
  };
  Macro follower = watcher();
  for (const Case& c : cases) {
    records.clear();
    Macro macro = makeMacro("Checked");
    macro.conditions = {c.condition};
    setMacros({macro, follower});
    std::optional<RunRecord> result = run(handle("ping").at(0).wait());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, RunStatus::failed);
    EXPECT_EQ(result->error, c.error);
    // The follower listens for finishes, so an event about this failure would have added its run's
    // records. The exact match also shows that no start record was sent.
    EXPECT_EQ(records, std::vector<RunRecord>{*result});  // and no follow-up event
  }
}

TEST_F(RunLifecycleTest, ConditionsSeeTheInputDefaultsAndTheTriggerValues) {
  Macro macro = makeMacro("Checked");
  // Of two inputs with the same name the first counts. With "no" in place of "yes" the first
  // condition would hold back both runs.
  macro.inputs = {makeInput("wanted", "yes"), makeInput("wanted", "no")};
  ConditionConfig fromInput;
  fromInput.type = "flag";
  fromInput.params = {{"value", "{{input.wanted}}"}};
  ConditionConfig fromTrigger;
  fromTrigger.type = "flag";
  fromTrigger.params = {{"value", "{{trigger.name}}"}};
  macro.conditions = {fromInput, fromTrigger};
  setMacros({macro});
  EXPECT_TRUE(run(handle("ping", {{"name", "true"}}).at(0).wait()));
  // The input condition is still met here. The trigger's "false" alone holds the run back, so all
  // conditions have to be met.
  EXPECT_FALSE(run(handle("ping", {{"name", "false"}}).at(0).wait()));
}

TEST_F(RunLifecycleTest, InputsAreTheDeclaredOnesWithTheirDefaults) {
  Macro macro = makeMacro("Inputs", {makeStep("echo", "echo1", {{"text", "{{input}}"}})});
  // An input without a name is left out of what the steps see.
  macro.inputs = {makeInput("count", 1), makeInput("name", "Ann"), makeInput("", "unnamed")};
  setMacros({macro});
  // "name" replaces its default, "count" isn't given and stays 1, and "extra" is dropped because
  // the macro doesn't declare it.
  std::optional<RunRecord> record = runManually(macro, {}, {{"name", "Bo"}, {"extra", true}});
  ASSERT_TRUE(record);
  EXPECT_EQ(record->steps[0].outputs.at("text"), Value(R"({"count":1,"name":"Bo"})"));
}

TEST_F(RunLifecycleTest, AFinishedRunTellsOtherMacros) {
  Macro succeeds = makeMacro("Succeeds");
  Macro fails = makeMacro("Fails", {makeStep("fail", "fail1", {{"message", "Disk full"}})});
  setMacros({succeeds, fails, watcher()});
  runManually(succeeds);
  runManually(fails);
  // The exact list also shows that the watcher's own finishes don't start it again, which would go
  // on without end.
  EXPECT_EQ(watcherSaw(), (std::vector<std::string>{"Succeeds succeeded: ",
                                                     "Fails failed: \u201Cfail1\u201D failed: Disk full"}));
}

TEST_F(RunLifecycleTest, CancelledDryAndCalledRunsTellNoOne) {
  Macro holder = holding(ConcurrencyPolicy::drop);
  Macro callee = makeMacro("Callee");
  Macro caller = makeMacro("Caller", {makeStep("runMacro", "call", {{"macro", callee.id.string()}})});
  setMacros({holder, callee, caller, watcher()});

  // None of the three is to be reported: this dry run, the stopped run below it, and later the
  // callee's run inside the caller's.
  runManually(callee, RunOptions(true, nullptr, {}, std::nullopt));
  Started<std::optional<RunRecord>> held = start(engine->runManually(holder.id, {}, {}));
  run(engine->stop(holder.id));
  releaseHold();
  EXPECT_EQ(held.get()->status, RunStatus::cancelled);
  EXPECT_TRUE(watcherSaw().empty());

  // Only the caller's own finish is reported, not the called run's.
  runManually(caller);
  EXPECT_EQ(watcherSaw(), std::vector<std::string>{"Caller succeeded: "});
}

// The application's quit: every run under way ends cancelled with the sentence it was given,
// the runs they called too, and nothing starts afterwards, not even a run queued behind one.
TEST_F(RunLifecycleTest, EndingTheRunsEndsEachUnderWayWithTheSentenceAndStartsNoMore) {
  // An hour is far longer than the test takes, so these runs can end only by being cut short.
  // Unlike a hold, a wait needs no release for that.
  const Step longWait = makeStep("wait", "wait1", {{"seconds", 3600}});
  Macro parallel = makeMacro("Side by side", {longWait});
  parallel.concurrency = ConcurrencyPolicy::parallel;
  // Its own trigger keeps the pings for the parallel macro. The callee and caller get no triggers
  // at all, so they run just when asked.
  Macro queued = makeMacro("In turn", {longWait}, {makeTrigger("tick")});
  queued.concurrency = ConcurrencyPolicy::queue;
  Macro callee = makeMacro("Callee", {longWait}, {});
  Macro caller = makeMacro("Caller", {makeStep("runMacro", "call", {{"macro", callee.id.string()}})}, {});
  setMacros({parallel, queued, callee, caller});
  handle("ping");
  handle("ping");
  handle("tick");
  const std::vector<Engine::RunTask> inTurn = handle("tick");  // waits for the one before it
  Started<std::optional<RunRecord>> called = start(engine->runManually(caller.id, {}, {}));
  const std::size_t started = records.size();
  ASSERT_EQ(started, 5u);  // two side by side, one in turn, the caller and its callee

  // This call asks the runs to end; draining lets them get there and send their final records, and
  // runsEnded() completes once they have.
  engine->endRuns("Brindlet quit before the macro finished.");
  drain();
  run(engine->runsEnded());

  const std::vector<RunRecord> finals = ended();
  // As many ends as starts, so the queued run left no record of either kind.
  ASSERT_EQ(finals.size(), started);
  for (const RunRecord& record : finals) {
    EXPECT_EQ(record.status, RunStatus::cancelled) << record.macroName;
    EXPECT_EQ(record.error, "Brindlet quit before the macro finished.") << record.macroName;
  }
  EXPECT_EQ(called.get()->status, RunStatus::cancelled);
  // The run that waited for its turn never started, and neither does any run asked for now.
  EXPECT_THROW(run(inTurn.at(0).wait()), CancelledError);
  const std::vector<Engine::RunTask> afterwards = handle("ping");
  ASSERT_EQ(afterwards.size(), 1u);
  // After endRuns() a trigger still gives a task, but waiting on it throws instead of giving a
  // cancelled record.
  EXPECT_THROW(run(afterwards[0].wait()), CancelledError);
  EXPECT_THROW(runManually(caller), CancelledError);
  // Five starts and five ends make ten; the later requests added none.
  EXPECT_EQ(records.size(), 2 * started);
  EXPECT_FALSE(run(engine->isRunning(parallel.id)));
}

// A step cut short by a Stop or by the quit is logged cancelled with the time it had run, which
// the activity view shows beside it.
TEST_F(RunLifecycleTest, AStepCutShortKeepsTheTimeItRan) {
  const Macro waiting = makeMacro("Waiting", {makeStep("wait", "wait1", {{"seconds", 3600}})});
  setMacros({waiting});
  // The order matters: after endRuns() the engine starts no more runs, so the stop has to come
  // first.
  const std::function<void()> ends[] = {[&] { run(engine->stop(waiting.id)); },
                                        [&] { engine->endRuns("Brindlet quit before the macro finished."); }};
  for (const auto& end : ends) {
    records.clear();
    Started<std::optional<RunRecord>> started = start(engine->runManually(waiting.id, {}, {}));
    // Taken once start() has returned, when the step is already waiting. The time measured from
    // here can't exceed the step's own, so the comparison below holds however slow the machine is.
    const auto began = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    end();
    drain();
    const std::vector<RunRecord> finals = ended();
    ASSERT_EQ(finals.size(), 1u);
    ASSERT_EQ(finals[0].steps.size(), 1u);
    EXPECT_EQ(finals[0].steps[0].status, RunStatus::cancelled);
    EXPECT_GE(finals[0].steps[0].duration, waited);
  }
}

TEST_F(RunLifecycleTest, FinishedTimersStartMacrosWhileTheEngineLives) {
  Macro starter = makeMacro("Starter", {makeStep("startTimer", "timer1", {{"name", "Tea"}, {"amount", 3}})});
  Macro onTimer = makeMacro("On timer", {makeStep("echo", "echo1", {{"text", "{{trigger.timer}}"}})},
                            {makeTrigger("timer")});
  setMacros({starter, onTimer});
  // Connected before the timer is started, so that its finish reaches the engine as a "timer"
  // trigger.
  run(engine->connectTimers());
  runManually(starter);
  std::vector<RunRecord> finished = ended();
  ASSERT_EQ(finished.size(), 2u);
  // Found by name, so the test doesn't depend on which of the two runs ended first.
  auto timerRun = std::find_if(finished.begin(), finished.end(),
                               [](const RunRecord& record) { return record.macroName == "On timer"; });
  ASSERT_NE(timerRun, finished.end());
  EXPECT_EQ(timerRun->steps[0].outputs.at("text"), Value("Tea"));

  // Once the engine is gone, a finishing timer starts nothing.
  engine.reset();
  // Started on the timers directly, as no macro can do it now. The empty list below shows that the
  // timer did finish, so the count staying at two means its finish set nothing off.
  run(timers->start("Tea", 3, "Test", now));
  EXPECT_EQ(ended().size(), 2u);
  EXPECT_TRUE(run(timers->all()).empty());
}

}  // namespace
}  // namespace brindlet::testing
