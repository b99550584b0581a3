/*
 * Runs the calculate, change-text and format-date operations directly and compares their output
 * dictionaries or error texts. The fixture's run wraps the settings in Params and drives the
 * returned coroutine to its end on the fixture's io_context, while failure goes through run and
 * keeps only the message. Params gets the bare settings here, without a descriptor's params, so
 * each case spells out what its operation reads.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <chrono>

#include "base/time.h"
#include "builtins/flow_and_variable_steps.h"
#include "builtin_steps.h"
#include "root/composition.h"

namespace brindlet {
namespace {


class VariableRunsTest : public ::testing::Test {
 protected:
  Value::Dict run(const ActionRun& operation, Value::Dict settings) {
    return testing::runCoroutine(
        context, operation(Params(std::move(settings)), ActionContext{.services = Composition::systemServices()}));
  }
  std::string failure(const ActionRun& operation, Value::Dict settings) {
    return testing::failureOf([&] { run(operation, std::move(settings)); });
  }
  asio::io_context context;
};

TEST_F(VariableRunsTest, Calculate) {
  EXPECT_EQ(run(Builtins::runCalculate, {{"expression", " 4 + 1\n"}}), (Value::Dict{{"result", 5}}));
  // Blanks alone count as no expression at all, so the error names the missing setting instead of
  // reporting bad arithmetic.
  EXPECT_EQ(failure(Builtins::runCalculate, {{"expression", "   "}}), "Missing value for \u201Cexpression\u201D");
}

TEST_F(VariableRunsTest, ChangeTextLooksForWhatTheOperationNeeds) {
  // The stray find setting must not matter to between. Here count is the length of the result, 4
  // for Anna, whereas for split below it is the number of pieces, 3 for a,b,c.
  EXPECT_EQ(run(Builtins::runChangeText,
                {{"operation", "between"}, {"text", "Call (Anna) now"}, {"start", "("}, {"end", ")"}, {"find", "x"}}),
            (Value::Dict{{"text", "Anna"}, {"found", true}, {"count", 4}}));
  EXPECT_EQ(run(Builtins::runChangeText, {{"operation", "after"}, {"text", "Lunch at noon"}, {"marker", " at "}})
                .at("text"),
            Value("noon"));
  EXPECT_EQ(run(Builtins::runChangeText, {{"operation", "split"}, {"text", "a,b,c"}, {"separator", ","}}).at("count"),
            Value(3));
  EXPECT_EQ(run(Builtins::runChangeText,
                {{"text", "Screenshot 1.png"}, {"find", "Screenshot "}, {"replaceWith", ""}, {"operation", "replace"}})
                .at("text"),
            Value("1.png"));
  // A regex setting that is neither true nor false is an error, not a silent false.
  EXPECT_EQ(failure(Builtins::runChangeText, {{"operation", "replace"}, {"text", "a"}, {"find", "a"}, {"regex", "maybe"}}),
            "Can't convert \u201Cmaybe\u201D to true/false");
}

TEST_F(VariableRunsTest, FormatDateReadsNowSecondsOrTypedDates) {
  // All digits are read as seconds since 1970: 1764339900 is 20420 days plus 51900 seconds, which
  // is 14:25 UTC, so the expected text holds where the local clock is UTC.
  EXPECT_EQ(run(Builtins::runFormatDate, {{"date", "1764339900"}, {"format", "dateTime"}}),
            (Value::Dict{{"text", "2025-11-28 14:25"}}));
  EXPECT_EQ(run(Builtins::runFormatDate, {{"date", " 2026-11-28 14:05 "}, {"format", "custom"}, {"pattern", "dd/MM/yy"}}),
            (Value::Dict{{"text", "28/11/26"}}));
  const std::string today = iso8601String(std::chrono::system_clock::now()).substr(0, 10);
  EXPECT_EQ(run(Builtins::runFormatDate, {{"date", ""}, {"format", "date"}}).at("text"), Value(today));
  // Four digits with blanks are not taken as a date, and the message quotes the setting untrimmed.
  EXPECT_EQ(failure(Builtins::runFormatDate, {{"date", " 2026 "}, {"format", "date"}}),
            "Couldn't read \u201C 2026 \u201D as a date. Try 2026-11-28 14:05");
  // An empty date means now, so the only thing left to fail is the format name.
  EXPECT_EQ(failure(Builtins::runFormatDate, {{"date", ""}, {"format", "someday"}}),
            "\u201Csomeday\u201D isn't one of the formats");
}

}  // namespace
}  // namespace brindlet
