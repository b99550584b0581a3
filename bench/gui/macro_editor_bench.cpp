// The macro editor over a macro of 200 and of 2,000 steps (nested If and Repeat steps): opening
// it (the view built, filled and laid out), and one edit's round trip with the window's undo
// stack set (a step's setting written through the binding, the application object's change
// published and recorded, the cards refreshed and laid out).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>

#include <string>

#include "core/application/app_model.h"
#include "gui/editor/macro_editor_view.h"
#include "gui/resident_memory.h"
#include "gui/snapshot/preview_session.h"

namespace brindlet {
namespace {

Step step(std::string type, std::string name) {
  Step made;
  made.type = std::move(type);
  made.name = std::move(name);
  return made;
}

// Groups of five, `steps` / 5 of them: an If holding two Waits and a Repeat with one Wait, then
// a Wait.
Macro longMacro(std::int64_t steps) {
  Macro macro;
  macro.name = "Long";
  for (std::int64_t group = 0; group < steps / 5; ++group) {
    const std::string n = std::to_string(group);
    Step repeat = step("repeat", "repeat" + n);
    repeat.children = {step("wait", "inner" + n)};
    Step flow = step("if", "if" + n);
    flow.params = {{"left", Value("{{trigger.x}}")}, {"operator", Value("equals")}, {"right", Value(n)}};
    flow.children = {step("wait", "a" + n), repeat};
    macro.actions.push_back(flow);
    macro.actions.push_back(step("wait", "b" + n));
  }
  return macro;
}

void settle() { QCoreApplication::processEvents(); }

void openLongMacro(benchmark::State& state) {
  const Macro macro = longMacro(state.range(0));
  PreviewSession session({macro});
  settle();
  const double before = residentMiB();
  double open = 0;
  for (auto _ : state) {
    MacroEditorView view(session.model(), *session.model().binding(macro.id));
    view.resize(820, 900);
    view.show();
    settle();
    open = residentMiB();
  }
  // Memory with the application object alone, and with the editor open on the macro.
  state.counters["rssBeforeMiB"] = before;
  state.counters["rssOpenMiB"] = open;
}
BENCHMARK(openLongMacro)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void oneEditRoundTrip(benchmark::State& state) {
  const Macro macro = longMacro(state.range(0));
  PreviewSession session({macro});
  QUndoStack stack;
  session.model().setUndoStack(&stack);
  MacroEditorView view(session.model(), *session.model().binding(macro.id));
  view.resize(820, 900);
  view.show();
  settle();
  const Binding<Macro> binding = *session.model().binding(macro.id);
  int seconds = 0;
  for (auto _ : state) {
    Macro changed = binding.get();
    changed.actions[1].params.insert_or_assign("seconds", Value(static_cast<double>(++seconds)));
    binding.set(changed);
    settle();
  }
}
BENCHMARK(oneEditRoundTrip)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
