// A stranger's exchange file opened with the main window shown: a Show Notification step whose
// title is 10 MB, and an offer of 16,000 steps. Each iteration offers the file and waits for
// the review sheet to be shown and settled; the longest the window went without answering (a
// timer due every 10 ms that couldn't tick) is reported beside it, in milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/atomic_file.h"
#include "exchange/macro_exchange.h"
#include "gui/main_window/main_window_view.h"
#include "gui/main_window/review_sheet.h"
#include "gui/snapshot/preview_session.h"

namespace brindlet {
namespace {

Macro longTitle() {
  Macro macro;
  macro.name = "Long title";
  macro.actions = {Step{.type = "notification",
                        .name = "notify",
                        .params = {{"title", Value(std::string(10'000'000, 'x'))}, {"message", Value("hi")}}}};
  return macro;
}

Macro manySteps() {
  Macro macro;
  macro.name = "Many steps";
  for (int index = 0; index < 16000; ++index) {
    const std::string name = "step" + std::to_string(index);
    Step step{.type = "calculate", .name = name, .params = {{"expression", Value("1 + " + std::to_string(index))}}};
    if (index % 4 == 1) step = {.type = "shell", .name = name, .params = {{"script", Value("echo " + name)}}};
    macro.actions.push_back(std::move(step));
  }
  return macro;
}

// The longest gap between the ticks of a timer due every 10 ms, while it runs.
class StallWatch {
 public:
  StallWatch() {
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, since_.restart());
    });
    tick_.start(10);
    since_.start();
  }
  qint64 longest() const { return longest_; }

 private:
  QTimer tick_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
};

void offerAndReview(benchmark::State& state, const Macro& macro) {
  PreviewSession preview({});
  AppModel& app = preview.model();
  MainWindowView window(app, preview.views());
  window.resize(1120, 740);
  window.show();
  QTemporaryDir folder;
  const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "offer.brindlet";
  AtomicFile::write(file, MacroExchange::exportMacro(macro));
  qint64 longest = 0;
  for (auto _ : state) {
    StallWatch watch;
    app.offers().offerImport(file);
    QDialog* sheet = nullptr;
    while (sheet == nullptr || !sheet->isVisible()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      sheet = window.window()->findChild<ReviewSheet*>();
    }
    // A settled sheet: a turn of the loop with nothing left to do.
    QElapsedTimer settled;
    settled.start();
    while (settled.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    longest = std::max(longest, watch.longest());
    state.PauseTiming();
    QMetaObject::invokeMethod(sheet, "reject");
    while (app.offers().pendingImport() || window.window()->findChild<ReviewSheet*>()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.ResumeTiming();
  }
  state.counters["LongestStall_ms"] = static_cast<double>(longest);
}

void ReviewOfATenMegabyteTitle(benchmark::State& state) {
  static const Macro macro = longTitle();
  offerAndReview(state, macro);
}
BENCHMARK(ReviewOfATenMegabyteTitle)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReviewOfSixteenThousandSteps(benchmark::State& state) {
  static const Macro macro = manySteps();
  offerAndReview(state, macro);
}
BENCHMARK(ReviewOfSixteenThousandSteps)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace brindlet
