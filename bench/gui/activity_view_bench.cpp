// The activity page opened over 200 runs of 100 steps each: the view made, laid out and drawn
// once, as when the person selects the activity in the sidebar.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTreeView>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <thread>

#include "bus/fake_bus.h"
#include "core/application/app_model.h"
#include "core/main_thread_executor.h"
#include "core/main_window/activity_model.h"
#include "gui/main_window/activity_view.h"
#include "root/application_services.h"

namespace brindlet {
namespace {

// Builds one finished run with fixed timing and text; only the ids, the start time and what
// derives from `number` vary. Every seventh number fails, starting at 0, so numbers 0 to 199 give
// 29 failed runs, whose steps are still all marked success.
RunRecord sampleRun(int number) {
  RunRecord run;
  run.id = Uuid::random();
  run.macroID = Uuid::random();
  run.macroName = "Macro " + std::to_string(number);
  run.trigger = "Manual";
  run.startedAt = std::chrono::system_clock::now();
  run.endedAt = run.startedAt + std::chrono::milliseconds(1200);
  run.status = number % 7 == 0 ? RunStatus::failed : RunStatus::success;
  if (run.status == RunStatus::failed) run.error = "The file couldn't be found.";
  for (int step = 0; step < 100; ++step) {
    StepLog log;
    log.name = "step" + std::to_string(step);
    // Labels and indents cycle at different rates, so rows mix: step 3 has a label and indent 1,
    // step 4 an empty label and indent 0.
    log.label = step % 3 == 0 ? "Show a notification" : "";
    log.indent = step % 4 == 0 ? 0 : 1;
    log.status = RunStatus::success;
    log.message = "Done";
    log.outputs = {{"text", Value("hello")}, {"count", Value(step)}};
    log.duration = 0.004;
    run.steps.push_back(log);
  }
  run.returnValue = Value(number);
  return run;
}

// A preview application object on its own services' thread, holding the runs.
struct PreviewApp {
  // The work guard keeps `io.run()` from returning while nothing is queued. `io` must be declared
  // before `work` and `thread`, which use it as they are constructed.
  PreviewApp() : work(asio::make_work_guard(io)), thread([this] { io.run(); }) {
    app = std::make_unique<AppModel>(MainThreadExecutor(QCoreApplication::instance(), io),
                                     [this](ApplicationCallbacks callbacks) {
                                       return Composition::assemblePreview(io.get_executor(), std::make_shared<FakeBus>(),
                                                                           callbacks, nullptr, {});
                                     });
    for (int number = 0; number < 200; ++number) app->record(sampleRun(number));
  }
  ~PreviewApp() {
    // The model goes first, while the services' thread still runs. The join must come before the
    // members are destroyed, since destroying a joinable `std::thread` terminates the program.
    app.reset();
    work.reset();
    io.stop();
    thread.join();
  }
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::thread thread;
  std::unique_ptr<AppModel> app;
};

void openActivity(benchmark::State& state) {
  PreviewApp preview;
  for (auto _ : state) {
    // Made inside the loop, so each iteration also times the view's destruction; filling the
    // preview stays outside.
    ActivityView view(*preview.app);
    view.resize(700, 560);
    view.show();
    benchmark::DoNotOptimize(view.grab());
  }
  state.counters["runs"] = static_cast<double>(preview.app->runs().size());
}
BENCHMARK(openActivity)->Unit(benchmark::kMillisecond);

// One run opened onto its 100 steps.
void openOneRun(benchmark::State& state) {
  PreviewApp preview;
  ActivityView view(*preview.app);
  view.resize(700, 560);
  view.show();
  // A plain `QModelIndex` is reused across iterations, which holds only while the model's rows
  // don't change.
  const QModelIndex first = view.model().index(0, 0);
  for (auto _ : state) {
    view.list().expand(first);
    benchmark::DoNotOptimize(view.grab());
    // Collapsing is timed too, and lets the next `expand` start from a closed row.
    view.list().collapse(first);
  }
}
BENCHMARK(openOneRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
