/*
 * Runs the calculate, change text and format date steps, turning a step's settings into a
 * dictionary of outputs. None of the three suspends once started, and failures leave as
 * exceptions.
 */
#include <chrono>
#include <string>

#include "builtins/helpers/dates.h"
#include "builtins/step_runs.h"
#include "logic/calculator.h"
#include "logic/quoted.h"
#include "logic/text_change.h"
#include "model/brindlet_error.h"

namespace brindlet::Builtins {

asio::awaitable<Value::Dict> runCalculate(Params params, ActionContext) {
  co_return Value::Dict{{"result", Calculator::evaluate(params.requiredString("expression"))}};
}

asio::awaitable<Value::Dict> runChangeText(Params params, ActionContext) {
  const std::string operation = params.string("operation");
  std::string find;
  std::string other;
  // Each operation keeps its search text under its own key; for "after" with marker ":", find
  // becomes ":" and other stays empty.
  if (operation == "before" || operation == "after") {
    find = params.string("marker");
  } else if (operation == "between") {
    find = params.string("start");
    other = params.string("end");
  } else if (operation == "split") {
    find = params.string("separator");
  } else {
    // The fallback for "replace" and any operation not listed above.
    find = params.string("find");
    other = params.string("replaceWith");
  }
  const std::string text = params.string("text");
  const bool regex = params.boolean("regex");
  TextChange::Result result = TextChange::apply(operation, text, find, other, regex);
  co_return Value::Dict{{"text", std::move(result.text)}, {"found", result.found}, {"count", result.count}};
}

asio::awaitable<Value::Dict> runFormatDate(Params params, ActionContext) {
  const TimeZone zone = TimeZone::current();
  const std::string written = params.string("date");
  // The current time is passed in beside the zone, so the parser needn't fetch either itself.
  const std::optional<Timestamp> date = DateFormatting::date(written, std::chrono::system_clock::now(), zone);
  // Must come before the dereference below, as an empty optional holds no date to format.
  if (!date) {
    throw BrindletError::message("Couldn't read " + brindlet::quoted(written) + " as a date. Try 2026-11-28 14:05");
  }
  co_return Value::Dict{
      {"text", DateFormatting::string(*date, params.string("format"), params.string("pattern"), zone)}};
}

}  // namespace brindlet::Builtins
