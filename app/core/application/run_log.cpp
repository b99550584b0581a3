/*
 * Counts runs and keeps their records at once, but puts off the writing with two one-second
 * single-shot timers, one for usage and one for the activity log. A running timer is the mark that
 * something waits to be written, which writeWaiting relies on. Timers are never restarted while
 * active, so a steady stream of runs can't keep postponing a write.
 */
#include "core/application/run_log.h"

#include "stores/usage_store.h"

namespace brindlet {

RunLog::RunLog(std::function<void(const RunBatch&)> publish, std::function<void()> saveUsage, SavedFile activityFile)
    : feed_(std::move(publish)), saveUsage_(std::move(saveUsage)), activityFile_(std::move(activityFile)) {
  usageSaveSoon_.setSingleShot(true);
  usageSaveSoon_.setInterval(1000);
  QObject::connect(&usageSaveSoon_, &QTimer::timeout, [this] { writeUsage(); });
  activitySaveSoon_.setSingleShot(true);
  activitySaveSoon_.setInterval(1000);
  QObject::connect(&activitySaveSoon_, &QTimer::timeout, [this] { writeActivity(); });
}

bool RunLog::counts(const RunRecord& record) {
  // The usage test comes first, so a record that doesn't count leaves its id unentered and a later
  // record of the same run still can.
  if (!countsTowardsUsage(record) || !counted_.insert(record.id)) return false;
  if (!usageSaveSoon_.isActive()) usageSaveSoon_.start();
  return true;
}

void RunLog::keep(const RunRecord& record) {
  if (activity_.add(record) && !activitySaveSoon_.isActive()) activitySaveSoon_.start();
}

void RunLog::writeWaiting() {
  if (activitySaveSoon_.isActive()) writeActivity();
  if (usageSaveSoon_.isActive()) writeUsage();
}

void RunLog::writeUsage() {
  // Stopped first because writeWaiting may come before the timeout, which would otherwise write
  // the same counts again.
  usageSaveSoon_.stop();
  saveUsage_();
}

void RunLog::writeActivity() {
  activitySaveSoon_.stop();
  activity_.save(activityFile_);
}

}  // namespace brindlet
