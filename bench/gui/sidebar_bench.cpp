// The main window's sidebar over 1,000 macros in 20 folders (a preview application object):
// building the sidebar and laying out its list, and one keystroke in the search field to the
// refilled, laid-out list. The whole window's resident memory is reported beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "bus/fake_bus.h"
#include "core/app_model.h"
#include "core/main_thread_executor.h"
#include "gui/main_window/main_window_view.h"
#include "gui/main_window/sidebar_list.h"
#include "gui/main_window/sidebar_view.h"

namespace brindlet {
namespace {

std::vector<Macro> thousandMacros() {
  std::vector<Macro> macros;
  for (int i = 0; i < 1000; ++i) {
    Macro macro;
    macro.name = "Macro " + std::to_string(i) + (i % 3 == 0 ? " mail digest" : " backup");
    macro.folder = "Folder " + std::to_string(i % 20);
    macros.push_back(std::move(macro));
  }
  return macros;
}

// A preview application object on this thread's event loop, its services on a thread of their own.
class Preview {
 public:
  Preview() : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {
    model = std::make_unique<AppModel>(
        MainThreadExecutor(QCoreApplication::instance(), io_),
        [this](ApplicationCallbacks callbacks) {
          return Composition::assemblePreview(io_.get_executor(), std::make_shared<FakeBus>(), callbacks, nullptr);
        },
        AppModel::Preview{thousandMacros()});
  }
  ~Preview() {
    model.reset();
    work_.reset();
    io_.stop();
    thread_.join();
  }

  std::unique_ptr<AppModel> model;

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

Preview& preview() {
  static Preview shared;
  return shared;
}

double residentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void BuildSidebar(benchmark::State& state) {
  AppModel& app = *preview().model;
  for (auto _ : state) {
    SidebarView sidebar(app, {});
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
  AppModel& app = *preview().model;
  SidebarView sidebar(app, {});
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
  AppModel& app = *preview().model;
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
