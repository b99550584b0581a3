// The activity report that agents read about one macro.
#include <algorithm>
#include <memory>

#include "base/relative_time.h"
#include "model/macro.h"
#include "stores/activity_log.h"
#include "text/text.h"

namespace brindlet {

namespace {

// ---- Outcomes ----

std::string outcome(const ActivityLog::Entry& entry) {
  // The words finish the sentence that report begins with the time and the trigger.
  const std::string& status = entry.status;
  if (status == "success") return "ran to the end";
  if (status == "failed") return "FAILED";
  if (status == "held") {
    std::string text = "didn't run";
    // A single held run reads "didn't run"; three folded ones read "didn't run (3 times in a
    // row)".
    if (entry.times >= 2) text += " (" + text::formatNumber(static_cast<double>(entry.times)) + " times in a row)";
    return text;
  }
  if (status == "dropped") return "was ignored";
  if (status == "rateLimited") return "was suspended";
  if (status == "cancelled") return "was stopped";
  // Other statuses, including words this code doesn't know, are shown as they are stored.
  return status;
}

// A failed step named Copy with label Backup, type file and message Disk full reads “Backup” Copy
// (file): FAILED. Disk full. The message is shown for failed steps only.
std::string stepLine(const ActivityLog::Step& step) {
  std::string line = "    ";
  // The line standing for the steps an entry left out.
  if (step.type.empty()) return line + step.name;
  if (step.label) line += "\u201C" + *step.label + "\u201D ";
  line += step.name + " (" + step.type + "): ";
  if (step.status == "failed") {
    line += "FAILED";
    if (step.message) line += ". " + *step.message;
  } else if (step.status == "success") {
    line += "done";
  } else {
    line += step.status;
  }
  return line;
}

}  // namespace

std::string ActivityLog::report(const Macro& macro, int limit, Timestamp now) const {
  // Raised to 1 before the cast, since a negative limit would turn into a huge unsigned number.
  const std::size_t most = static_cast<std::size_t>(std::max(limit, 1));
  std::vector<const Entry*> selected;
  for (const Shared& entry : entries_) {
    if (selected.size() == most) break;
    // Plain pointers are enough, as entries_ keeps the entries alive and this method doesn't
    // change it. The newest come first, so stopping early leaves out the oldest.
    if (entry->macroID == macro.id) selected.push_back(entry.get());
  }

  std::vector<std::string> lines;
  lines.push_back("\u201C" + macro.name + "\u201D is switched " + (macro.isEnabled ? "on" : "off") + ".");
  if (selected.empty()) {
    lines.push_back(
        "Nothing is recorded for it: since Brindlet last started keeping track, its trigger "
        "hasn't happened and it hasn't been run.");
    if (!macro.isEnabled) lines.push_back("While it's switched off its triggers are ignored.");
  }
  for (const Entry* entry : selected) {
    std::string line = "- " + relativeTime(entry->date, now, RelativeStyle::numeric) + ", started by " +
                       (entry->trigger.empty() ? "?" : entry->trigger) + ": " + outcome(*entry) + ".";
    if (entry->error) line += " " + *entry->error;
    lines.push_back(std::move(line));
    // Only a failed run lists its steps, which keeps the report short while showing where it
    // broke.
    if (entry->status == "failed") {
      for (const Step& step : entry->steps) lines.push_back(stepLine(step));
    }
  }

  std::string report;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line feed goes before each line but the first, so the report doesn't end with one.
    if (i > 0) report += '\n';
    report += lines[i];
  }
  return report;
}

}  // namespace brindlet
