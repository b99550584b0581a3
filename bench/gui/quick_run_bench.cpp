// The quick-run palette over 1,000 macros: a keystroke to the re-ranked, laid-out list, and a
// palette made and shown with its list drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>

#include <string>
#include <vector>

#include "gui/extras/quick_run_view.h"

namespace brindlet {
namespace {

// Names of three or four words from a small vocabulary, so that queries match many of them.
std::vector<Macro> thousandMacros() {
  const std::vector<std::string> words{"Send", "Daily", "Summary", "Open", "Mail", "Dark", "Mode", "Backup",
                                       "Photos", "Clean", "Downloads", "Focus", "Timer", "Disk", "Space", "Check"};
  std::vector<Macro> macros(1000);
  for (std::size_t i = 0; i < macros.size(); ++i) {
    macros[i].name = words[i % words.size()] + " " + words[(i / 3) % words.size()] + " " +
                     words[(i / 7) % words.size()] + " " + std::to_string(i);
  }
  return macros;
}

void keystrokeToRankedList(benchmark::State& state) {
  QuickRunModel model([](const Uuid&) { return false; });
  model.setMacros(thousandMacros(), Registry());
  QuickRunView view(model, [](const Uuid&) {}, [] {});
  view.show();
  auto* search = view.findChild<QLineEdit*>(QStringLiteral("search"));
  auto* list = view.findChild<QListView*>(QStringLiteral("macros"));
  const QStringList typed{QStringLiteral("d"), QStringLiteral("da"), QStringLiteral("dai"), QStringLiteral("dail"),
                          QStringLiteral("daily")};
  int next = 0;
  for (auto _ : state) {
    search->setText(typed[next++ % typed.size()]);
    list->doItemsLayout();
    benchmark::DoNotOptimize(list->visualRect(model.index(0)));
  }
  state.counters["macros"] = 1000;
}
BENCHMARK(keystrokeToRankedList)->Unit(benchmark::kMillisecond);

void paletteShown(benchmark::State& state) {
  const std::vector<Macro> macros = thousandMacros();
  for (auto _ : state) {
    QuickRunModel model([](const Uuid&) { return false; });
    model.setMacros(macros, Registry());
    QuickRunView view(model, [](const Uuid&) {}, [] {});
    view.show();
    benchmark::DoNotOptimize(view.grab());
  }
}
BENCHMARK(paletteShown)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
