// A dry run or a step-through run hands out a copy of its record after every step. Copies share
// the step log, so the cost per step stays flat however long the run: compare the time per
// step at 1,000 and at 100,000 steps.
#include <benchmark/benchmark.h>

#include "model/run_record.h"

namespace {

using brindlet::RunRecord;
using brindlet::RunStatus;
using brindlet::StepLog;
using brindlet::Uuid;
using brindlet::Value;

void BM_RunRecordCopyAfterEveryStep(benchmark::State& state) {
  const auto steps = static_cast<std::size_t>(state.range(0));
  const Uuid stepID = Uuid::random();
  for (auto _ : state) {
    RunRecord record;
    RunRecord latest;  // what the run observer keeps
    for (std::size_t i = 0; i < steps; ++i) {
      const std::size_t at = record.steps.push_back(
          StepLog{Uuid::random(), stepID, "repeat", "calculate", "", 1, RunStatus::running, std::nullopt, {}, std::nullopt, std::nullopt});
      record.steps.update(at, [](StepLog& log) {
        log.status = RunStatus::success;
        log.outputs = {{"result", Value(42)}};
      });
      latest = record;
    }
    benchmark::DoNotOptimize(latest.steps.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunRecordCopyAfterEveryStep)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
