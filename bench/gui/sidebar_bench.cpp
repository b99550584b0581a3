// The main window's sidebar over 1,000 macros in 20 folders (a preview application object):
// building the sidebar and laying out its list, and one keystroke in the search field to the
// refilled, laid-out list. The whole window's resident memory is reported beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <string>

#include "gui/main_window/main_window_view.h"
#include "gui/main_window/sidebar_list.h"
#include "gui/main_window/sidebar_view.h"
#include "gui/resident_memory.h"
#include "gui/snapshot/preview_session.h"

namespace brindlet {
namespace {

std::vector<Macro> thousandMacrosInFolders() {
  std::vector<Macro> macros;
  for (int i = 0; i < 1000; ++i) {
    Macro macro;
    macro.name = "Macro " + std::to_string(i) + (i % 3 == 0 ? " mail digest" : " backup");
    macro.folder = "Folder " + std::to_string(i % 20);
    macros.push_back(std::move(macro));
  }
  return macros;
}

PreviewSession& preview() {
  static PreviewSession shared(thousandMacrosInFolders());
  return shared;
}

void BuildSidebar(benchmark::State& state) {
  AppModel& app = preview().model();
  for (auto _ : state) {
    SidebarView sidebar(app, {}, std::nullopt);
    sidebar.resize(260, 700);
    sidebar.show();
    sidebar.list().doItemsLayout();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BuildSidebar)->Unit(benchmark::kMillisecond);

// Typing the second character of a query that keeps about a tenth of the rows, then the first
// again (a deletion): each a keystroke to the laid-out list.
void SearchKeystroke(benchmark::State& state) {
  AppModel& app = preview().model();
  SidebarView sidebar(app, {}, std::nullopt);
  sidebar.resize(260, 700);
  sidebar.show();
  auto* search = sidebar.findChild<QLineEdit*>("sidebar-search");
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    search->setText(longer ? QStringLiteral("o 1") : QStringLiteral("o "));
    sidebar.list().doItemsLayout();
  }
}
BENCHMARK(SearchKeystroke)->Unit(benchmark::kMillisecond);

void MainWindowMemory(benchmark::State& state) {
  AppModel& app = preview().model();
  MainWindowView window(app, {});
  window.resize(1120, 740);
  window.show();
  QCoreApplication::processEvents();
  for (auto _ : state) benchmark::DoNotOptimize(window.isVisible());
  state.counters["VmRSS_MiB"] = residentMiB();
}
BENCHMARK(MainWindowMemory)->Iterations(1);

}  // namespace
}  // namespace brindlet
