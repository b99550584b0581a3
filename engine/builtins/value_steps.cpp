/*
 * Describes and runs three steps that compute a value: a sum, a changed text and a formatted date.
 * valueSteps pairs each descriptor with its run function, and the two meet only through strings: a
 * run function reads its settings by the descriptor's param keys and returns a dictionary under
 * its output keys. The calculating, text changing and date handling are left to Calculator,
 * TextChange and DateFormatting; the code here picks the settings to hand them and packs the
 * results.
 */
#include <chrono>
#include <string>

#include "builtins/helpers/dates.h"
#include "builtins/flow_and_variable_steps.h"
#include "logic/calculator.h"
#include "logic/quoted.h"
#include "logic/text_change.h"
#include "base/brindlet_error.h"

namespace brindlet::Builtins {

namespace {

constexpr const char* valueStepsCategory = "Variables";

// Ties a setting to the operations it belongs to. The words must be spelled as runChangeText and
// TextChange know them: {"before", "after"} on "marker" matches the branch that reads "marker".
ParamSpec::OnlyWhen whenOperation(std::vector<std::string> operations) {
  return {.key = "operation", .values = std::move(operations)};
}

}  // namespace

// Params comes by value, here and in the other run functions, because an awaitable starts when it
// is awaited, not when it is called; the coroutine's own copy is still there by then.
asio::awaitable<Value::Dict> runCalculate(Params params, ActionContext) {
  co_return Value::Dict{{"result", Calculator::evaluate(params.requiredString("expression"))}};
}

// Folds the settings of the different operations into the two texts TextChange::apply takes, find
// and other. For "between" with start "(" and end ")", find is "(" and other is ")"; for "before"
// with marker " at ", find is " at " and other stays empty.
asio::awaitable<Value::Dict> runChangeText(Params params, ActionContext) {
  const std::string operation = params.string("operation");
  std::string find;
  std::string other;
  if (operation == "before" || operation == "after") {
    find = params.string("marker");
  } else if (operation == "between") {
    find = params.string("start");
    other = params.string("end");
  } else if (operation == "split") {
    // May be empty: the descriptor doesn't require a separator, and its help promises a split at
    // spaces then.
    find = params.string("separator");
  } else {
    // Takes "replace" and also any operation not named above. One that needs no extra text still
    // passes through here, handing on whatever these two settings hold.
    find = params.string("find");
    other = params.string("replaceWith");
  }
  const std::string text = params.string("text");
  // Read whatever the operation is, though the descriptor offers it for "replace" alone.
  const bool regex = params.boolean("regex");
  TextChange::Result result = TextChange::apply(operation, text, find, other, regex);
  // Moving the text out leaves found and count untouched, so reading them afterwards in the same
  // list is fine. The three keys are the descriptor's outputs.
  co_return Value::Dict{{"text", std::move(result.text)}, {"found", result.found}, {"count", result.count}};
}

// Works in two passes: the written date becomes a moment in time, then that moment is written out
// in the chosen format.
asio::awaitable<Value::Dict> runFormatDate(Params params, ActionContext context) {
  // Fetched once for both reading and writing. With two lookups, a change of the system's time
  // zone in between could turn 14:05 into another hour.
  const TimeZone zone = TimeZone::current();
  const std::string written = params.string("date");
  // The present comes from the run's services, not straight from the system clock, so the step
  // follows whatever clock the context supplies.
  const std::optional<Timestamp> date = DateFormatting::date(written, context.services->clock(), zone);
  // Unreadable text ends the step with an error that quotes it, since the step has no sensible
  // date to fall back on; later steps never get an empty "text".
  if (!date) {
    throw BrindletError::message("Couldn't read " + brindlet::quoted(written) + " as a date. Try 2026-11-28 14:05");
  }
  // The pattern goes along with every format, though the descriptor asks for it just when the
  // format is "custom".
  co_return Value::Dict{
      {"text", DateFormatting::string(*date, params.string("format"), params.string("pattern"), zone)}};
}

// Builds the descriptors afresh on each call. Renaming a param or output key here means renaming
// it in the matching run function too, and an output key is also what later steps refer to. A
// setting marked required together with onlyWhen is tied to its operations: "marker" belongs to
// "before" and "after", so a "split" step doesn't show it. "replaceWith" and "separator" are
// deliberately not required, as empty has a meaning for both.
std::vector<ActionDefinition> valueSteps() {
  // The operations are listed while this runs, whereas the date formats are given as a function
  // for lazyChoice to call. All three steps are marked read-only with ActionRisk::none(), which
  // states that they earn no review row; a step added here that touches files or the network needs
  // a risk of its own.
  return {
      {.descriptor = {
                           .type = "calculate",
                           .name = "Calculate",
                           .summary = "Work out a sum, e.g. {{count}} + 1",
                           .icon = "function",
                           .category = valueStepsCategory,
                           .namePrefix = "calc",
                           .params = {{.key = "expression",
                                       .label = "Expression",
                                       .kind = ParamKind::text(),
                                       .placeholder = "{{count}} + 1",
                                       .help = "+ - * / % ^ ( ) and round, floor, ceil, abs, sqrt, min, max",
                                       .required = true}},
                           .outputs = {{.key = "result", .label = "Result"}},
                           .readOnly = true,
                           .risk = ActionRisk::none(),
                       },
       .run = runCalculate},
      {.descriptor = {
                           .type = "changeText",
                           .name = "Change Text",
                           .summary = "Replace, take part of, split or tidy some text",
                           .icon = "textformat",
                           .category = valueStepsCategory,
                           .namePrefix = "text",
                           .params = {{.key = "text", .label = "Text", .kind = ParamKind::multiline(),
                                       .placeholder = "{{trigger.name}}"},
                                      {.key = "operation", .label = "Do",
                                       .kind = ParamKind::choice(TextChange::operations()),
                                       .defaultValue = "replace"},
                                      {.key = "find", .label = "Find", .kind = ParamKind::text(),
                                       .placeholder = "Screenshot ", .required = true,
                                       .onlyWhen = whenOperation({"replace"})},
                                      {.key = "replaceWith", .label = "Replace with", .kind = ParamKind::text(),
                                       .placeholder = "Leave empty to remove it",
                                       .onlyWhen = whenOperation({"replace"})},
                                      {.key = "regex",
                                       .label = "Find is a regular expression",
                                       .kind = ParamKind::boolean(),
                                       .defaultValue = false,
                                       .help = "For when plain text can't say it. \u201CReplace with\u201D can use $1 "
                                               "for what the first brackets caught",
                                       .onlyWhen = whenOperation({"replace"})},
                                      {.key = "marker", .label = "Of", .kind = ParamKind::text(),
                                       .placeholder = " at ", .help = "The first place this appears; capitals matter",
                                       .required = true, .onlyWhen = whenOperation({"before", "after"})},
                                      {.key = "start", .label = "From", .kind = ParamKind::text(), .placeholder = "(",
                                       .required = true, .onlyWhen = whenOperation({"between"})},
                                      {.key = "end", .label = "To", .kind = ParamKind::text(), .placeholder = ")",
                                       .required = true, .onlyWhen = whenOperation({"between"})},
                                      {.key = "separator", .label = "At each", .kind = ParamKind::text(),
                                       .placeholder = ",", .help = "Leave empty to split at spaces, into words",
                                       .onlyWhen = whenOperation({"split"})}},
                           .outputs = {{.key = "text", .label = "The changed text"},
                                       {.key = "found", .label = "Whether what it looked for was there (true, false)"},
                                       {.key = "count", .label = "Characters, or pieces after a split (3)"}},
                           .readOnly = true,
                           .risk = ActionRisk::none(),
                       },
       .run = runChangeText},
      {.descriptor = {
                           .type = "formatDate",
                           .name = "Format Date",
                           .summary = "Write a date the way you want it, e.g. 28/11/2026",
                           .icon = "calendar.badge.clock",
                           .category = valueStepsCategory,
                           .namePrefix = "date",
                           .params = {{.key = "date",
                                       .label = "Date",
                                       .kind = ParamKind::text(),
                                       .placeholder = "Empty for now, or {{trigger.start}}",
                                       .help = "Leave empty for now. Or a date such as 2026-11-28 14:05, an ISO 8601 "
                                               "date, or seconds since 1970"},
                                      {.key = "format", .label = "Format", .kind = ParamKind::lazyChoice([] { return DateFormatting::choices(); }),
                                       .defaultValue = "date"},
                                      {.key = "pattern",
                                       .label = "Pattern",
                                       .kind = ParamKind::text(),
                                       .placeholder = "dd/MM/yy",
                                       .help = "yyyy year, MM month, MMM Nov, MMMM November, dd day, EEE Sat, EEEE "
                                               "Saturday, HH hour, mm minute, ss second. Text in 'single quotes' is "
                                               "kept as it is",
                                       .required = true,
                                       .onlyWhen = ParamSpec::OnlyWhen{.key = "format", .values = {"custom"}}}},
                           .outputs = {{.key = "text", .label = "Formatted date (28/11/2026)"}},
                           .readOnly = true,
                           .risk = ActionRisk::none(),
                       },
       .run = runFormatDate},
  };
}

}  // namespace brindlet::Builtins
