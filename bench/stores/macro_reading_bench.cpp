// Reading the person's macros: every file of a folder of 1,000 (and of 10,000), parsed into macros, as a
// command or the application does at its start; and finding one by its name among them, as
// `brindlet run NAME` does. scripts/bench-macro-reading times Python's json.load over the same
// files beside the first.
// With BRINDLET_BENCH_MACRO_FOLDER set, the files are written there and kept; otherwise into a
// temporary folder that goes at the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "stores/macro_store.h"
#include "support/macro_folder.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// Runs `read` over a folder of state.range(0) macros; it gives how many macros it found, which
// must be `expected`.
void benchmarkFolder(benchmark::State& state, std::size_t expected,
                     const std::function<std::size_t(MacroStore&)>& read) {
  const char* kept = std::getenv("BRINDLET_BENCH_MACRO_FOLDER");
  const fs::path folder = kept != nullptr ? fs::path(kept)
                                          : fs::temp_directory_path() / ("brindlet-bench-macros-" + Uuid::random().string());
  fs::remove_all(folder);
  bench::writeMacroFolder(folder, static_cast<int>(state.range(0)));
  MacroStore store(folder);
  std::size_t found = 0;
  for (auto _ : state) found = read(store);
  if (found != expected) state.SkipWithError("not every macro was found");
  state.counters["perFile"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (kept == nullptr) fs::remove_all(folder);
}

void BM_ReadMacroFolder(benchmark::State& state) {
  benchmarkFolder(state, static_cast<std::size_t>(state.range(0)), [](MacroStore& store) {
    MacroStore::Loaded loaded = store.loadAll();
    benchmark::DoNotOptimize(loaded);
    return loaded.macros.size();
  });
}
BENCHMARK(BM_ReadMacroFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FindMacroByName(benchmark::State& state) {
  benchmarkFolder(state, 0, [](MacroStore& store) { return store.loadNamed("No macro is called this").size(); });
}
BENCHMARK(BM_FindMacroByName)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
