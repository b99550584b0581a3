// One run record reaching the windows: the sidebar over 500 macros in 20 folders, the editor
// open on a macro of 100 steps and the activity page holding the 300 runs kept, all on screen;
// a run of another macro, then a run of the open macro, recorded and carried to the views
// until they have drawn it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "core/application/app_model.h"
#include "gui/editor/macro_editor_view.h"
#include "gui/main_window/activity_view.h"
#include "gui/main_window/sidebar_view.h"
#include "gui/snapshot/preview_session.h"

namespace brindlet {
namespace {

// The first macro holds the 100 steps the editor shows; the others are short.
std::vector<Macro> macrosForTheRunFeed() {
  std::vector<Macro> macros;
  for (int i = 0; i < 500; ++i) {
    Macro macro;
    macro.name = "Macro " + std::to_string(i);
    macro.folder = "Folder " + std::to_string(i % 20);
    for (int s = 0; s < (i == 0 ? 100 : 2); ++s) {
      Step wait;
      wait.type = "wait";
      wait.name = "wait" + std::to_string(s);
      macro.actions.push_back(wait);
    }
    macros.push_back(std::move(macro));
  }
  return macros;
}

RunRecord finishedRun(const Macro& macro) {
  RunRecord run;
  run.id = Uuid::random();
  run.macroID = macro.id;
  run.macroName = macro.name;
  run.trigger = "Manual";
  run.startedAt = std::chrono::system_clock::now();
  run.endedAt = run.startedAt + std::chrono::milliseconds(300);
  run.status = RunStatus::success;
  for (const Step& step : macro.actions) {
    StepLog log;
    log.stepID = step.id;
    log.name = step.name;
    log.status = RunStatus::success;
    log.duration = 0.001;
    run.steps.push_back(log);
  }
  return run;
}

// The three views on screen over one preview whose recent runs are full.
struct ViewsOverRuns {
  ViewsOverRuns()
      : editor(session.model(), *session.model().binding(session.model().macros().front().id)),
        sidebar(session.model(), {}, std::nullopt),
        activity(session.model()) {
    const auto& macros = session.model().macros();
    for (int run = 0; run < 300; ++run) session.model().record(finishedRun(macros[1 + static_cast<std::size_t>(run) % 50]));
    editor.resize(820, 900);
    sidebar.resize(260, 700);
    activity.resize(700, 560);
    for (QWidget* view : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&sidebar), static_cast<QWidget*>(&activity)}) {
      view->show();
    }
    QObject::connect(&session.model(), &AppModel::runsChanged, [this] { ++published; });
    for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
  }

  // Records the run and runs the event loop until it is published and drawn.
  void recordAndDraw(const Macro& macro) {
    const int wanted = published + 1;
    session.model().record(finishedRun(macro));
    for (int turn = 0; turn < 10 && published < wanted; ++turn) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  PreviewSession session{macrosForTheRunFeed()};
  MacroEditorView editor;
  SidebarView sidebar;
  ActivityView activity;
  int published = 0;
};

void runOfAnotherMacro(benchmark::State& state) {
  ViewsOverRuns views;
  const Macro other = views.session.model().macros()[7];
  for (auto _ : state) views.recordAndDraw(other);
}
BENCHMARK(runOfAnotherMacro)->Unit(benchmark::kMillisecond);

void runOfTheOpenMacro(benchmark::State& state) {
  ViewsOverRuns views;
  const Macro open = views.session.model().macros().front();
  for (auto _ : state) views.recordAndDraw(open);
}
BENCHMARK(runOfTheOpenMacro)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
