// An update's notes in the "html" format whose markup is left open: 16,000 "<" and as many
// entities, read as points.
#include <benchmark/benchmark.h>

#include <string>

#include "core/extras/release_notes.h"

namespace brindlet {
namespace {

void openMarkupAsPoints(benchmark::State& state) {
  std::string notes;
  for (int index = 0; index < 16000; ++index) notes += "<li&amp;";
  for (auto _ : state) benchmark::DoNotOptimize(ReleaseNotes::points(notes, "html"));
  state.counters["bytes"] = static_cast<double>(notes.size());
}
BENCHMARK(openMarkupAsPoints)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
