// The editor window over a library of 1 to 10,000 macros of 20 steps each, the window's undo
// stack set, the first macro selected and one of its steps open: one keystroke in the step's
// field to the refreshed window, and a run recorded at its start and its end (the UI thread's
// share of a run: the sidebar's rows, and the editor when the run is of its macro).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>

#include <string>

#include "core/application/app_model.h"
#include "gui/main_window/main_window_view.h"
#include "gui/snapshot/preview_session.h"

namespace brindlet {
namespace {

Step textStep(std::string name, std::string text) {
  Step step;
  step.type = "notification";
  step.name = std::move(name);
  step.params = {{"title", Value(std::move(text))}, {"body", Value("It ran because {{trigger.name}} fired.")}};
  return step;
}

std::vector<Macro> library(std::int64_t count) {
  std::vector<Macro> macros;
  macros.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    Macro macro;
    macro.name = "Macro " + std::to_string(i);
    macro.folder = "Folder " + std::to_string(i % 20);
    for (int s = 0; s < 20; ++s) macro.actions.push_back(textStep("notify" + std::to_string(s), "Step " + std::to_string(s)));
    macros.push_back(std::move(macro));
  }
  return macros;
}

void settleLibrary() { QCoreApplication::processEvents(); }

// The preview with its window open on the first macro, its second step open.
struct OpenWindow {
  explicit OpenWindow(std::int64_t count) : session(library(count)), window(session.model(), session.views()) {
    AppModel& app = session.model();
    app.setUndoStack(&stack);
    edited = app.macros().front().id;
    app.editor().setSelection(SidebarItem{SidebarItem::Kind::macro, edited});
    app.editor().expand({app.macros().front().actions[1].id});
    window.resize(1120, 740);
    window.show();
    settleLibrary();
  }
  PreviewSession session;
  QUndoStack stack;
  MainWindowView window;
  Uuid edited;
};

void keystrokeInLibrary(benchmark::State& state) {
  OpenWindow open(state.range(0));
  const Binding<Macro> binding = *open.session.model().binding(open.edited);
  std::string typed = "Step 1";
  for (auto _ : state) {
    typed += 'x';
    Macro changed = binding.get();
    changed.actions[1].params.insert_or_assign("title", Value(typed));
    binding.set(changed);
    settleLibrary();
  }
  state.counters["undoSteps"] = open.stack.count();
}
BENCHMARK(keystrokeInLibrary)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A run of the second macro (its row shown, its editor not open), or with the second argument
// set of the open macro (whose editor then shows the run too).
void runRecordedInLibrary(benchmark::State& state) {
  OpenWindow open(state.range(0));
  AppModel& app = open.session.model();
  const Macro& ran = app.macros()[state.range(1) != 0 ? 0 : 1];
  for (auto _ : state) {
    RunRecord run;
    run.id = Uuid::random();
    run.macroID = ran.id;
    run.macroName = ran.name;
    run.trigger = "Agent";
    run.startedAt = app.now();
    run.status = RunStatus::running;
    app.record(run);
    settleLibrary();
    run.status = RunStatus::success;
    run.endedAt = run.startedAt;
    app.record(run);
    settleLibrary();
  }
}
BENCHMARK(runRecordedInLibrary)->Args({1000, 0})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
