// Run records: the published list of recent runs, the run counts per macro and the activity
// log with its file.
#include <algorithm>
#include <chrono>

#include "core/application/app_model.h"

namespace brindlet {

namespace {

constexpr std::size_t runsKept = 300;

}  // namespace

void AppModel::record(const RunRecord& record) {
  if (runLog_.counts(record)) {
    usage_[record.macroID].count(record);
    Q_EMIT usageChanged();
  }
  runLog_.keep(record);

  runLog_.note(record);
  // An ended run is kept as the activity log keeps it, so hundreds of long runs stay small.
  RunRecord kept = record.status == RunStatus::running ? record : ActivityLog::trimmed(record);
  const auto same = std::find_if(runs_.begin(), runs_.end(), [&](const RunRecord& run) { return run.id == record.id; });
  if (same != runs_.end()) {
    *same = std::move(kept);
    return;
  }
  // One more of the same held run replaces the macro's newest record.
  const auto newest = std::find_if(runs_.begin(), runs_.end(),
                                   [&](const RunRecord& run) { return run.macroID == record.macroID; });
  if (newest != runs_.end() && ActivityLog::repeats(kept, rawValue(newest->status), newest->error)) {
    runLog_.note(*newest);
    runs_.erase(newest);
  }
  runs_.insert(runs_.begin(), std::move(kept));
  if (runs_.size() <= runsKept) return;
  for (std::size_t dropped = runsKept; dropped < runs_.size(); ++dropped) runLog_.note(runs_[dropped]);
  runs_.resize(runsKept);
}

void AppModel::clearRuns() {
  const auto ended = [](const RunRecord& run) { return run.status != RunStatus::running; };
  for (const RunRecord& run : runs_) {
    if (ended(run)) runLog_.note(run);
  }
  std::erase_if(runs_, ended);
}

}  // namespace brindlet
