// Run records: the published list of recent runs, the run counts per macro and the activity
// log with its file.
#include <algorithm>
#include <chrono>

#include "core/app_model.h"

namespace brindlet {

namespace {

constexpr std::size_t runsKept = 300;

}  // namespace

void AppModel::record(const RunRecord& record) {
  // A preview keeps no counts and no log.
  if (!isPreview_ && countsTowardsUsage(record) && counted_.insert(record.id).second) {
    usage_[record.macroID].count(record);
    services_.stores.usage->save(usage_);
    Q_EMIT usageChanged();
  }
  if (!isPreview_ && activity_.add(record)) saveActivitySoon();

  const auto same = std::find_if(runs_.begin(), runs_.end(), [&](const RunRecord& run) { return run.id == record.id; });
  if (same != runs_.end()) {
    *same = record;
  } else {
    // One more of the same held run replaces the macro's newest record.
    const auto newest = std::find_if(runs_.begin(), runs_.end(),
                                     [&](const RunRecord& run) { return run.macroID == record.macroID; });
    if (newest != runs_.end() && ActivityLog::repeats(record, rawValue(newest->status), newest->error)) {
      runs_.erase(newest);
    }
    runs_.insert(runs_.begin(), record);
    if (runs_.size() > runsKept) runs_.resize(runsKept);
  }
  Q_EMIT runsChanged();
}

void AppModel::clearRuns() {
  const auto ended = std::remove_if(runs_.begin(), runs_.end(),
                                    [](const RunRecord& run) { return run.status != RunStatus::running; });
  if (ended == runs_.end()) return;
  runs_.erase(ended, runs_.end());
  Q_EMIT runsChanged();
}

void AppModel::saveActivitySoon() {
  if (!activitySaveSoon_.isActive()) activitySaveSoon_.start();
}

void AppModel::saveActivity() {
  activitySaveSoon_.stop();
  activity_.save(services_.stores.activity);
}

}  // namespace brindlet
