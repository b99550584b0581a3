/*
 * Builds the catalogue entries for the steps that store a value or work out a new one from their
 * settings. variables() returns one shared list, which makeVariables() fills on the first call.
 * The choices for text operations and date formats come from TextChange and DateFormatting, while
 * the defaults and the onlyWhen conditions here name those choices by plain strings, so both sides
 * have to change together. The computing steps are marked readOnly, which lets a dry run carry
 * them out; the two Set steps are not.
 */
#include "catalogue/builtins_variables.h"

#include "builtins/helpers/dates.h"
#include "logic/text_change.h"

namespace brindlet::Builtins {

namespace {

constexpr const char* variablesCategory = "Variables";

// Makes a setting of Change Text depend on the chosen operation: it applies while the setting with
// the key "operation" holds one of the given values, so {"before", "after"} lets two operations
// share a field. The compiler doesn't check these strings against TextChange::operations(); a
// misspelt one would still build but match no operation.
ParamSpec::OnlyWhen whenOperation(std::vector<std::string> operations) {
  return {.key = "operation", .values = std::move(operations)};
}

// Each push_back moves a finished definition into the list. Giving the vector all the entries in
// one braced list would copy them instead, because the elements of an initializer list are const.
std::vector<ActionDefinition> makeVariables() {
  std::vector<ActionDefinition> variables;
  // Only the name is required, so the value may be left empty. The value is also an output, which
  // lets a later step refer to it through this step's name as well as through the variable.
  variables.push_back({.descriptor = {
                           .type = "setVariable",
                           .name = "Set Variable",
                           .summary = "Store a value for later steps in this run",
                           .icon = "equal.square",
                           .category = variablesCategory,
                           .namePrefix = "set",
                           .params = {{.key = "name", .label = "Name", .kind = ParamKind::variableName(),
                                       .placeholder = "myVariable", .required = true},
                                      {.key = "value", .label = "Value", .kind = ParamKind::text()}},
                           .outputs = {{.key = "value", .label = "Value"}},
                       }});
  // The settings and outputs have the same keys as those of Set Variable, so the type id alone
  // tells the two apart. The difference lies in reach: this value is shared by all macros and
  // outlives the run.
  variables.push_back({.descriptor = {
                           .type = "setGlobal",
                           .name = "Set Global Variable",
                           .summary = "Store a value shared by all macros and kept between runs",
                           .icon = "globe",
                           .category = variablesCategory,
                           .namePrefix = "global",
                           .params = {{.key = "name", .label = "Name", .kind = ParamKind::variableName(),
                                       .placeholder = "myGlobal", .required = true},
                                      {.key = "value", .label = "Value", .kind = ParamKind::text()}},
                           .outputs = {{.key = "value", .label = "Value"}},
                       }});
  // The expression is text, so references are filled in before the sum is worked out: with count
  // at 4, "{{count}} + 1" becomes "4 + 1" and the result is 5. The help lists the operators and
  // functions by hand and has to be kept in step with what the evaluator accepts.
  variables.push_back({.descriptor = {
                           .type = "calculate",
                           .name = "Calculate",
                           .summary = "Work out a sum, e.g. {{count}} + 1",
                           .icon = "function",
                           .category = variablesCategory,
                           .namePrefix = "calc",
                           .params = {{.key = "expression",
                                       .label = "Expression",
                                       .kind = ParamKind::text(),
                                       .placeholder = "{{count}} + 1",
                                       .help = "+ - * / % ^ ( ) and round, floor, ceil, abs, sqrt, min, max",
                                       .required = true}},
                           .outputs = {{.key = "result", .label = "Result"}},
                           .readOnly = true,
                       }});
  // One list of settings serves all operations, and onlyWhen picks those that apply; text and
  // operation apply to each of them. The settings that may be empty give that a meaning: an empty
  // replaceWith removes what was found, and an empty separator splits at spaces. Spaces count in
  // the marker: "Lunch at noon at home" before " at " gives "Lunch", as the first place wins. The
  // count output changes meaning with the operation: splitting "a,b,c" at "," gives 3 pieces,
  // otherwise it counts characters.
  variables.push_back({.descriptor = {
                           .type = "changeText",
                           .name = "Change Text",
                           .summary = "Replace, take part of, split or tidy some text",
                           .icon = "textformat",
                           .category = variablesCategory,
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
                       }});
  // The date isn't required, because empty means now. The formats are handed over as a function
  // instead of a finished list. The pattern applies only while format is "custom", so the default
  // "date" leaves it unused; the condition is spelt out because whenOperation() is tied to another
  // key. Capitals matter in a pattern, MM being the month and mm the minute: dd/MM/yy writes 28
  // November 2026 as 28/11/26.
  variables.push_back({.descriptor = {
                           .type = "formatDate",
                           .name = "Format Date",
                           .summary = "Write a date the way you want it, e.g. 28/11/2026",
                           .icon = "calendar.badge.clock",
                           .category = variablesCategory,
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
                       }});
  return variables;
}

}  // namespace

const std::vector<ActionDefinition>& variables() {
  // The list is const and never grows after this, so references to its entries stay valid between
  // calls.
  static const std::vector<ActionDefinition> definitions = makeVariables();
  return definitions;
}

}  // namespace brindlet::Builtins
