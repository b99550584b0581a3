// Run records: the published list of recent runs, the run counts per macro and the activity
// log with its file.
#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <algorithm>
#include <chrono>
#include <future>

#include "base/app_info.h"
#include "core/application/app_model.h"
#include "core/main_thread_executor.h"

namespace brindlet {

namespace {

constexpr std::size_t runsKept = 300;
// How long a quit waits for the runs under way to end.
constexpr std::chrono::milliseconds quitWaitsForRuns{1000};

// A run ended by the quit itself, as the engine would have ended it: cancelled with the reason,
// and each step still going cancelled with the time it had run (none when its start isn't known).
void endAtQuit(RunRecord& run, const std::string& why, Timestamp now) {
  run.status = RunStatus::cancelled;
  run.error = why;
  run.endedAt = now;
  for (std::size_t index = 0; index < run.steps.size(); ++index) {
    if (run.steps[index].status != RunStatus::running) continue;
    run.steps.update(index, [&](StepLog& log) {
      log.status = RunStatus::cancelled;
      if (log.startedAt) log.duration = std::chrono::duration<double>(now - *log.startedAt).count();
    });
  }
}

}  // namespace

void AppModel::endRunsUnderWay() {
  const std::string why = std::string(AppInfo::name) + " quit before the macro finished.";
  const std::shared_ptr<Engine>& engine = services_.engine.engine;
  engine->endRuns(why);
  stepper_.stop();  // a run stepped through may wait at its gate, which only the gate opens
  std::future<void> ended = asio::co_spawn(services_.executor, engine->runsEnded(), asio::use_future);
  // Meanwhile the runs' records come in, with the work of the steps that end on this thread (a
  // dialog closed, the gate).
  const MainThreadExecutor* mainThread = main_.target<MainThreadExecutor>();
  const auto deadline = std::chrono::steady_clock::now() + quitWaitsForRuns;
  bool allEnded = false;
  while (!allEnded) {
    if (mainThread != nullptr) mainThread->runWaiting();
    allEnded = ended.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
    if (std::chrono::steady_clock::now() >= deadline) break;
  }
  if (mainThread != nullptr) mainThread->runWaiting();  // the last records, sent as they ended
  // A run whose step didn't heed the cancellation in time ends here as it would have.
  std::vector<RunRecord> unended;
  for (const RunRecord& run : runs_) {
    if (run.status == RunStatus::running) unended.push_back(run);
  }
  for (RunRecord& run : unended) {
    endAtQuit(run, why, services_.now());
    record(run);
  }
}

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
