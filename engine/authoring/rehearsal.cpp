/*
 * Writes a finished dry run as plain text: a heading, notes that depend on what the macro
 * contains, one line for each logged step, and a verdict. rehearsal puts the parts together, and
 * each step line is its indented name followed by rehearsedOutcome.
 */
#include "authoring/rehearsal.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/catalogue_text.h"
#include "text/text.h"

namespace brindlet::Authoring {

namespace {

// A step with outputs b and a and the message "Saved" reads ": done (a = …, b = …). Saved".
std::string rehearsedOutcome(const StepLog& log) {
  if (log.status == RunStatus::skipped) return ": " + log.message.value_or("Skipped");
  if (log.status == RunStatus::failed) return ": FAILED. " + log.message.value_or("");

  std::string text = ": done";
  if (!log.outputs.empty()) {
    // By character code, whatever order the dictionary keeps.
    std::vector<std::pair<std::string_view, const Value*>> outputs;
    // Views and pointers into log.outputs, so nothing is copied. Keys are unique, so the sort
    // never has to compare the pointers.
    for (const auto& [key, value] : log.outputs) outputs.emplace_back(key, &value);
    std::sort(outputs.begin(), outputs.end());
    text += " (";
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      if (i > 0) text += ", ";
      text += std::string(outputs[i].first) + " = " + json(*outputs[i].second);
    }
    text += ")";
  }
  if (log.message) text += ". " + *log.message;
  return text;
}

std::string rehearsedStepLine(const StepLog& log) {
  // A negative indent counts as 0, as the cast would turn it into an enormous length; an indent of
  // 2 gives four spaces.
  std::string line(static_cast<std::size_t>(std::max(log.indent, 0)) * 2, ' ');
  line += "- ";
  line += log.label.empty() ? log.name : "\u201C" + log.label + "\u201D (" + log.name + ")";
  return line + rehearsedOutcome(log);
}

}  // namespace

std::string rehearsal(const RunRecord& record, const Macro& macro) {
  std::string text = "Dry run of \u201C" + macro.name +
                     "\u201D. Nothing was carried out, and nothing on this computer was read.\n\n";
  if (!macro.triggers.empty()) {
    text += "Trigger values are stand-ins unless you gave them, shown as \u2039\u2026\u203A where "
            "there's no example.\n\n";
  }
  if (!macro.conditions.empty()) text += "Conditions aren't checked in a dry run.\n\n";
  if (record.steps.empty()) text += "(no step was reached)\n";
  for (const StepLog& log : record.steps) text += rehearsedStepLine(log) + "\n";
  text += "\n";
  // Any other status counts as a stop, explained by the record's error or, without one, by the
  // status's own text.
  if (record.status == RunStatus::success) return text + "It would run to the end.\n";
  return text + "It would stop: " + text::withFullStop(record.error.value_or(std::string(rawValue(record.status)))) +
         "\n";
}

}  // namespace brindlet::Authoring
