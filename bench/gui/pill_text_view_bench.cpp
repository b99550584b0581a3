// The pill text view both ways on a text of 10,000 characters holding 500 references: setting
// it (raw text to pills in the document, laid out) and reading it back (walking the document).
#include <benchmark/benchmark.h>

#include "gui/fields/pill_text_view.h"
#include "support/long_pill_text.h"

namespace brindlet {
namespace {

using bench::describeAsStep;
using bench::longPillText;

struct ShownView {
  ShownView() {
    view.describe = describeAsStep;
    view.resize(400, 300);
    view.show();
  }
  PillTextView view;
};

// Into the document; it is laid out when it is next drawn.
void setRaw(benchmark::State& state) {
  ShownView shown;
  const QString raw = longPillText();
  for (auto _ : state) shown.view.setRaw(raw);
  state.counters["characters"] = static_cast<double>(raw.size());
}
BENCHMARK(setRaw)->Unit(benchmark::kMillisecond);

// Into the document and laid out, as drawing needs it.
void setRawAndLayOut(benchmark::State& state) {
  ShownView shown;
  const QString raw = longPillText();
  for (auto _ : state) {
    shown.view.setRaw(raw);
    benchmark::DoNotOptimize(shown.view.document()->size());
  }
}
BENCHMARK(setRawAndLayOut)->Unit(benchmark::kMillisecond);

void readRaw(benchmark::State& state) {
  ShownView shown;
  shown.view.setRaw(longPillText());
  for (auto _ : state) benchmark::DoNotOptimize(shown.view.raw());
}
BENCHMARK(readRaw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
