// The variables page over the globals a person might keep: 10,000 of 1 KB, or one of 10 MB.
// Opening it to its first paint, with the process's memory once open; and one global changed
// while it is open, to the page showing it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "core/application/app_model.h"
#include "gui/main_window/globals_view.h"
#include "gui/snapshot/preview_session.h"
#include "resident_memory.h"

namespace brindlet {
namespace {

// range(0) globals of range(1) bytes each.
Value::Dict globalsOf(const benchmark::State& state) {
  Value::Dict globals;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    globals.emplace("global" + std::to_string(i), Value(std::string(static_cast<std::size_t>(state.range(1)), 'a' + i % 26)));
  }
  return globals;
}

void settlePage() { QCoreApplication::processEvents(); }

void openGlobalsPage(benchmark::State& state) {
  PreviewSession session({});
  session.model().globals().show(globalsOf(state));
  settlePage();
  const double before = residentMiB();
  double open = 0;
  for (auto _ : state) {
    GlobalsView view(session.model());
    view.resize(900, 700);
    view.show();
    settlePage();
    open = residentMiB();
  }
  state.counters["rssBeforeMiB"] = before;
  state.counters["rssOpenMiB"] = open;
}
BENCHMARK(openGlobalsPage)->Args({10000, 1024})->Args({1, 10 << 20})->Unit(benchmark::kMillisecond);

// The values as the store reports them after each change of the first global.
void changeWithThePageOpen(benchmark::State& state) {
  PreviewSession session({});
  Value::Dict globals = globalsOf(state);
  GlobalVariables& shown = session.model().globals();
  shown.show(globals);
  GlobalsView view(session.model());
  view.resize(900, 700);
  view.show();
  settlePage();
  int count = 0;
  for (auto _ : state) {
    globals.insert_or_assign("global0", Value(++count));
    Value::Dict reported = globals;  // what the listener hands over
    shown.show(std::move(reported));
    settlePage();
  }
}
BENCHMARK(changeWithThePageOpen)->Args({10000, 1024})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
