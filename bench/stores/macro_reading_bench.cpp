// Reading the person's macros: every file of a folder of 1,000, parsed into macros, as a
// command or the application does at its start. scripts/bench-macro-reading times Python's
// json.load over the same files beside it.
// With BRINDLET_BENCH_MACRO_FOLDER set, the files are written there and kept; otherwise into a
// temporary folder that goes at the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "stores/macro_store.h"
#include "support/macro_folder.h"

namespace brindlet {
namespace {

void BM_ReadMacroFolder(benchmark::State& state) {
  namespace fs = std::filesystem;
  const char* kept = std::getenv("BRINDLET_BENCH_MACRO_FOLDER");
  const fs::path folder = kept != nullptr ? fs::path(kept)
                                          : fs::temp_directory_path() / ("brindlet-bench-macros-" + Uuid::random().string());
  fs::remove_all(folder);
  bench::writeMacroFolder(folder, static_cast<int>(state.range(0)));
  MacroStore store(folder);
  std::size_t read = 0;
  for (auto _ : state) {
    MacroStore::Loaded loaded = store.loadAll();
    read = loaded.macros.size();
    benchmark::DoNotOptimize(loaded);
  }
  if (read != static_cast<std::size_t>(state.range(0))) state.SkipWithError("not every macro was read");
  state.counters["perFile"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (kept == nullptr) fs::remove_all(folder);
}
BENCHMARK(BM_ReadMacroFolder)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
