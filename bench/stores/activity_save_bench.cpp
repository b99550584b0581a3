// Saving the activity log at its largest: 200 entries of long runs, each keeping 201 steps
// with texts at their bound. BM_ActivitySaveHandOff is what the application's thread spends on
// a save; BM_ActivitySaveWritten waits for the saver to have made the text and written it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "base/uuid.h"
#include "stores/activity_log.h"
#include "stores/file_saver.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

ActivityLog fullLog() {
  ActivityLog log;
  for (std::size_t run = 0; run < ActivityLog::limit; ++run) {
    RunRecord record;
    record.id = Uuid::random();
    record.macroID = Uuid::random();
    record.macroName = "Long run " + std::to_string(run);
    record.trigger = "Manual";
    record.startedAt = std::chrono::system_clock::now();
    record.endedAt = record.startedAt + std::chrono::seconds(30);
    record.status = RunStatus::success;
    for (int i = 0; i < 10000; ++i) {
      StepLog step;
      step.stepID = Uuid::random();
      step.name = "step" + std::to_string(i);
      step.type = "setVariable";
      step.status = RunStatus::success;
      step.message = std::string(ActivityLog::longestText, 'm');
      record.steps.push_back(std::move(step));
    }
    log.add(record);
  }
  return log;
}

void saveLog(benchmark::State& state, bool waitForTheWrite) {
  const fs::path folder = fs::temp_directory_path() / ("brindlet-bench-activity-" + Uuid::random().string());
  fs::create_directories(folder);
  const ActivityLog log = fullLog();
  const auto saver = std::make_shared<FileSaver>();
  const SavedFile file{.path = folder / "activity.json", .saver = saver};
  for (auto _ : state) {
    log.save(file);
    if (waitForTheWrite) saver->flush();
  }
  saver->flush();
  state.counters["fileMB"] = static_cast<double>(fs::file_size(file.path)) / 1e6;
  fs::remove_all(folder);
}

void BM_ActivitySaveHandOff(benchmark::State& state) { saveLog(state, false); }
BENCHMARK(BM_ActivitySaveHandOff)->Unit(benchmark::kMillisecond);

void BM_ActivitySaveWritten(benchmark::State& state) { saveLog(state, true); }
BENCHMARK(BM_ActivitySaveWritten)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
