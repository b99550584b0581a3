// Pill text both ways on a text of 10,000 characters holding 500 references.
#include <benchmark/benchmark.h>

#include <QString>

#include "core/fields/pill_text.h"
#include "support/long_pill_text.h"

namespace brindlet {
namespace {

using bench::describeAsStep;
using bench::longPillText;

void rawToPills(benchmark::State& state) {
  // Built before the loop, so only the conversion is timed.
  const QString raw = longPillText();
  for (auto _ : state) benchmark::DoNotOptimize(PillText::segments(raw, describeAsStep));
  // QString::size counts UTF-16 code units, so a character outside the basic plane would count as
  // two.
  state.counters["characters"] = static_cast<double>(raw.size());
}
BENCHMARK(rawToPills)->Unit(benchmark::kMillisecond);

void pillsToRaw(benchmark::State& state) {
  // The segments are prepared once outside the loop, which keeps the cost of the opposite
  // direction out of this figure.
  const std::vector<PillText::Segment> shown = PillText::segments(longPillText(), describeAsStep);
  for (auto _ : state) benchmark::DoNotOptimize(PillText::raw(shown));
}
BENCHMARK(pillsToRaw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
