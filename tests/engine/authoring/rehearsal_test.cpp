// The rehearsal report: a dry run's record told step by step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/rehearsal.h"

namespace brindlet {
namespace {

// Builds one step of a run. The defaults stand for a top-level step with no label, message or
// outputs, so a case spells out just what it is about.
StepLog log(std::string name, RunStatus status, int indent = 0, std::string label = {},
            std::optional<std::string> message = std::nullopt, Value::Dict outputs = {}) {
  StepLog entry;
  entry.name = std::move(name);
  entry.status = status;
  entry.indent = indent;
  entry.label = std::move(label);
  entry.message = std::move(message);
  entry.outputs = std::move(outputs);
  return entry;
}

// Both the steps and the error are taken by value so that they can be moved into the record.
// Without an error the field stays nullopt, and the verdict then has to come from the status
// alone.
RunRecord dryRunRecord(RunStatus status, std::vector<StepLog> steps,
                       std::optional<std::string> error = std::nullopt) {
  RunRecord run;
  run.status = status;
  run.error = std::move(error);
  for (StepLog& step : steps) run.steps.push_back(std::move(step));
  return run;
}

// Each flag adds one bare entry. The report prints its note on trigger values, or on conditions,
// when the macro has such an entry, and leaves it out otherwise.
Macro rehearsedMacro(std::string name, bool trigger, bool condition) {
  Macro macro;
  macro.name = std::move(name);
  if (trigger) macro.triggers.push_back({.type = "fileAdded"});
  if (condition) macro.conditions.push_back({.type = "variable"});
  return macro;
}

TEST(Rehearsal, TheTidyDownloadsExample) {
  // move1 sits one level inside if1, and each level of indent becomes two spaces before the dash.
  const RunRecord run = dryRunRecord(RunStatus::success, {log("if1", RunStatus::success),
                                                    log("move1", RunStatus::success, 1, {}, std::nullopt,
                                                        {{"moved", true}})});
  EXPECT_EQ(Authoring::rehearsal(run, rehearsedMacro("Tidy Downloads", true, false)),
            "Dry run of \u201CTidy Downloads\u201D. Nothing was carried out, and nothing on this computer was read.\n"
            "\n"
            "Trigger values are stand-ins unless you gave them, shown as \u2039\u2026\u203A where there's no "
            "example.\n"
            "\n"
            "- if1: done\n"
            "  - move1: done (moved = true)\n"
            "\n"
            "It would run to the end.\n");
}

TEST(Rehearsal, NotesAndVerdicts) {
  // With no steps the report says so in a line of its own, and with no error the verdict names the
  // status: "cancelled".
  EXPECT_EQ(Authoring::rehearsal(dryRunRecord(RunStatus::cancelled, {}), rehearsedMacro("M", false, true)),
            "Dry run of \u201CM\u201D. Nothing was carried out, and nothing on this computer was read.\n\n"
            "Conditions aren't checked in a dry run.\n\n"
            "(no step was reached)\n\n"
            "It would stop: cancelled.\n");
  // The error belongs to the run and not to the step, so "Boom." ends the verdict while the step's
  // own line has no message after "FAILED. ".
  EXPECT_EQ(Authoring::rehearsal(dryRunRecord(RunStatus::failed, {log("a", RunStatus::failed)}, "Boom."),
                                 rehearsedMacro("M", false, false)),
            "Dry run of \u201CM\u201D. Nothing was carried out, and nothing on this computer was read.\n\n"
            "- a: FAILED. \n\n"
            "It would stop: Boom.\n");
}

TEST(Rehearsal, StepLines) {
  struct Case {
    StepLog step;
    std::string line;
  };
  // A skipped step's message replaces the word "Skipped", while elsewhere it follows the state.
  // Running and cancelled steps both read as done. Outputs given as b, a, B are listed in byte
  // order, capitals first: B, a, b. The number 3.0 loses its fraction, and the slash in a string
  // is escaped.
  for (const Case& c : std::vector<Case>{
           {log("a", RunStatus::success, 2), "    - a: done"},
           {log("if1", RunStatus::success, 0, "Is it a picture?"), "- \u201CIs it a picture?\u201D (if1): done"},
           {log("a", RunStatus::skipped), "- a: Skipped"},
           {log("a", RunStatus::skipped, 0, {}, "Not this time"), "- a: Not this time"},
           {log("a", RunStatus::failed, 0, {}, "No such file."), "- a: FAILED. No such file."},
           {log("a", RunStatus::running), "- a: done"},
           {log("a", RunStatus::cancelled, 0, {}, "Would notify"), "- a: done. Would notify"},
           {log("a", RunStatus::success, 0, {}, "Would copy",
                {{"b", "x/y"}, {"a", 3.0}, {"B", Value::list({1.5})}}),
            R"(- a: done (B = [1.5], a = 3, b = "x\/y"). Would copy)"},
       }) {
    SCOPED_TRACE(c.line);
    // The run's status is success even where the step failed or was cancelled, so the ending is
    // the same for all cases and just the step's line varies.
    EXPECT_EQ(Authoring::rehearsal(dryRunRecord(RunStatus::success, {c.step}), rehearsedMacro("M", false, false)),
              "Dry run of \u201CM\u201D. Nothing was carried out, and nothing on this computer was read.\n\n" +
                  c.line + "\n\nIt would run to the end.\n");
  }
}

}  // namespace
}  // namespace brindlet
