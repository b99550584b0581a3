/*
 * Checks how a wait's amount and unit become seconds, and how the wait itself ends. The conversion
 * is tested on its own through waitSeconds, so the long durations cost no time; only a zero wait
 * and a cancelled one go through runWait.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "builtins/flow_and_variable_steps.h"
#include "builtin_steps.h"
#include "root/composition.h"

namespace brindlet {
namespace {

TEST(WaitRun, UnitsAndLimits) {
  const auto seconds = [](Value amount, Value unit) {
    return Builtins::waitSeconds(Params(Value::Dict{{"seconds", amount}, {"unit", unit}}));
  };
  EXPECT_EQ(seconds(1.5, "minutes"), 90);
  // An unknown unit falls back to seconds, so 1.5 days stays 1.5.
  EXPECT_EQ(seconds(1.5, "days"), 1.5);
  EXPECT_EQ(seconds("2", "hours"), 7200);
  // The upper limit is inclusive: 24 hours is 86400 seconds and passes, while 24.01 hours below is
  // 86436 and is refused.
  EXPECT_EQ(seconds(24, "hours"), 86400);
  EXPECT_EQ(seconds(0, "seconds"), 0);
  const std::string outOfRange = "Wait must be between no time and 24 hours";
  EXPECT_EQ(testing::failureOf([&] { seconds(24.01, "hours"); }), outOfRange);
  EXPECT_EQ(testing::failureOf([&] { seconds(-1, "seconds"); }), outOfRange);
  // The text nan gets the range message, not a conversion error.
  EXPECT_EQ(testing::failureOf([&] { seconds("nan", "seconds"); }), outOfRange);
  EXPECT_EQ(testing::failureOf([&] { seconds("", "seconds"); }), "Missing value for \u201Cseconds\u201D");
}

TEST(WaitRun, NoTimeReturnsAtOnceWithNoOutputs) {
  asio::io_context context;
  EXPECT_EQ(testing::runCoroutine(context, Builtins::runWait(Params(Value::Dict{{"seconds", 0}}), {})), Value::Dict{});
}

TEST(WaitRun, CancellingTheRunEndsTheWait) {
  asio::io_context context;
  CancellationSource run;
  // post never runs its handler inline, so the cancel waits until runCoroutine runs the context.
  // The lambda cancels through its own copy of the source, which must share its state with the
  // token taken from run.
  asio::post(context, [run] { run.cancel(); });
  ActionContext step{.macroName = "Morning",
                     .stepName = "wait1",
                     .cancellation = run.token(),
                     .services = Composition::systemServices()};
  // Without the cancel this wait would hold the test for a whole day.
  EXPECT_THROW(testing::runCoroutine(context, Builtins::runWait(Params(Value::Dict{{"seconds", 24}, {"unit", "hours"}}),
                                                                 step)),
               CancelledError);
}

}  // namespace
}  // namespace brindlet
