// The editor window over a library of 1 to 10,000 macros of 20 steps each, the window's undo
// stack set, the first macro selected and one of its steps open: one keystroke in the step's
// title field to the refreshed and drawn window (beside the same keystroke in a plain Qt text
// field alone in its window), and a run recorded at its start and its end (the UI thread's
// share of a run: the sidebar's rows, and the editor when the run is of its macro).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QUndoStack>

#include <string>

#include "core/application/app_model.h"
#include "gui/fields/pill_text_view.h"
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

// What follows a change: the application object's signals, the layouts, and the drawing the
// window asks for.
void settleLibrary() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Counts the widgets drawn, over the whole application.
class PaintCounter final : public QObject {
 public:
  PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A key pressed and let go in the focused widget, as the keyboard sends it.
void typeKey(QWidget& field) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QCoreApplication::sendEvent(&field, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QCoreApplication::sendEvent(&field, &release);
}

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

// The open step's title field, focused at the end of its text.
PillTextView& focusedTitle(OpenWindow& open) {
  PillTextView* title = nullptr;
  for (QTextEdit* field : open.window.findChildren<QTextEdit*>()) {
    auto* view = dynamic_cast<PillTextView*>(field);
    if (view != nullptr && view->isVisible() && view->raw() == QStringLiteral("Step 1")) title = view;
  }
  if (title == nullptr) std::abort();
  open.window.activateWindow();
  title->setFocus();
  title->moveCursor(QTextCursor::End);
  settleLibrary();
  return *title;
}

void keystrokeInLibrary(benchmark::State& state) {
  OpenWindow open(state.range(0));
  PillTextView& title = focusedTitle(open);
  PaintCounter counter;
  for (auto _ : state) {
    typeKey(title);
    settleLibrary();
  }
  const std::string typed = "Step 1" + std::string(static_cast<std::size_t>(state.iterations()), 'x');
  if (open.session.model().macros().front().actions[1].params.at("title").stringValue() != typed) {
    state.SkipWithError("the keystrokes didn't reach the step");
  }
  state.counters["undoSteps"] = open.stack.count();
  state.counters["paintsPerKey"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(keystrokeInLibrary)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the keystroke costs in a plain Qt text field, focused alone in its window.
void keystrokeInPlainTextField(benchmark::State& state) {
  QTextEdit field;
  field.resize(600, 80);
  field.show();
  field.activateWindow();
  field.setFocus();
  settleLibrary();
  PaintCounter counter;
  for (auto _ : state) {
    typeKey(field);
    settleLibrary();
  }
  state.counters["paintsPerKey"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(keystrokeInPlainTextField)->Unit(benchmark::kMillisecond);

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
