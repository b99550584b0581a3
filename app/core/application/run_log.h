#pragma once
// The runs' bookkeeping beside the published list of recent runs: which runs counted towards
// the macros' usage, the activity log and the feed that tells the views what each turn of the
// event loop did to the runs. The counts and the log are written at most once a second.
#include <QTimer>

#include <functional>

#include "base/recent_ids.h"
#include "core/application/feeds/run_batch.h"
#include "stores/activity_log.h"
#include "stores/file_saver.h"

namespace brindlet {

class RunLog final {
 public:
  // `publish` hears the feed's batches; `saveUsage` writes the counts; the log is written to
  // `activityFile`.
  RunLog(std::function<void(const RunBatch&)> publish, std::function<void()> saveUsage, SavedFile activityFile);

  const ActivityLog& activity() const { return activity_; }
  void setActivity(ActivityLog activity) { activity_ = std::move(activity); }

  // Whether the record is a run's first that counts towards its macro's usage; the counts are
  // written a second after the first of a burst. A record comes again only while its run is
  // recent, so the last few thousand runs are enough.
  bool counts(const RunRecord& record);
  // Keeps the record in the activity log, written a second after the first change of a burst.
  void keep(const RunRecord& record);
  // The run was recorded, replaced or removed: the next batch of the feed names it.
  void note(const RunRecord& run) { feed_.note(run); }

  // Writes now the counts and the log that wait to be written.
  void writeWaiting();

 private:
  void writeUsage();
  void writeActivity();

  RunFeed feed_;
  std::function<void()> saveUsage_;
  SavedFile activityFile_;
  RecentIDs counted_{4096};
  QTimer usageSaveSoon_;
  ActivityLog activity_;
  QTimer activitySaveSoon_;
};

}  // namespace brindlet
