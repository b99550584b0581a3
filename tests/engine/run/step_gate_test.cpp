/*
 * Checks how a gate holds a run before a step until someone decides. A wait reports its step to
 * the pause callback and stays open; step answers it with true and stop with false. After finish,
 * open and later waits are answered true and nothing more is reported. The tests drain the
 * executor after using a control, before they read the answer.
 */
#include "run/step_gate.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/run/io_driver.h"

namespace brindlet {
namespace {

class StepGateTest : public ::testing::Test, protected testing::IoDriver {
 protected:
  StepGateTest() {
    gate->setOnPause([this](const Uuid& step) { paused.push_back(step); });
    drain();
  }

  testing::Started<bool> wait(const Uuid& step) { return start(gate->wait(step)); }

  std::shared_ptr<StepGate> gate = StepGate::make(io.get_executor());
  std::vector<Uuid> paused;
  const Uuid first = Uuid::random();
  const Uuid second = Uuid::random();
};

TEST_F(StepGateTest, StepAndStopReleaseTheWaitingRun) {
  testing::Started<bool> answer = wait(first);
  EXPECT_FALSE(answer.isReady());
  EXPECT_EQ(paused, std::vector<Uuid>{first});
  gate->step();
  drain();
  EXPECT_TRUE(answer.get());

  answer = wait(second);
  gate->stop();
  drain();
  EXPECT_FALSE(answer.get());
  EXPECT_EQ(paused, (std::vector<Uuid>{first, second}));
}

TEST_F(StepGateTest, ControlsWithoutAWaitingRunAreNotRemembered) {
  // With no run waiting, both controls are dropped, so the wait below still pauses.
  gate->step();
  gate->stop();
  drain();
  testing::Started<bool> answer = wait(first);
  EXPECT_FALSE(answer.isReady());
  EXPECT_EQ(paused.size(), 1u);

  // Two steps for one pause: the second finds no waiter and is lost.
  gate->step();
  gate->step();
  drain();
  EXPECT_TRUE(answer.get());
  // Had the surplus step been kept, this wait would be answered at once.
  answer = wait(second);
  EXPECT_FALSE(answer.isReady());
  gate->step();
  drain();
  EXPECT_TRUE(answer.get());
}

TEST_F(StepGateTest, FinishNeverPausesAgain) {
  testing::Started<bool> answer = wait(first);
  gate->finish();
  gate->stop();  // changes nothing after finish
  drain();
  EXPECT_TRUE(answer.get());
  EXPECT_TRUE(wait(second).get());
  EXPECT_EQ(paused, std::vector<Uuid>{first});
}

TEST_F(StepGateTest, FinishBeforeTheFirstWaitLetsEveryStepThrough) {
  gate->finish();
  drain();
  EXPECT_TRUE(wait(first).get());
  EXPECT_TRUE(wait(second).get());
  EXPECT_TRUE(paused.empty());
}

TEST_F(StepGateTest, AGateLetGoWhileARunWaitsEndsTheRun) {
  testing::Started<bool> answer = wait(first);
  // Letting go of the gate answers the open wait with false, just as stop does, so the run isn't
  // left hanging.
  gate.reset();
  drain();
  EXPECT_FALSE(answer.get());
}

}  // namespace
}  // namespace brindlet
