// One global changed among 10,000 of 1 KB (10 MB in all), the store writing its file through a
// saver of its own: the store's strand's time for the change, which is the engine's too.
#include <benchmark/benchmark.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <filesystem>

#include "base/uuid.h"
#include "stores/global_store.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

void BM_ChangeOneGlobalAmongMany(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("brindlet-bench-globals-" + Uuid::random().string());
  asio::io_context io;
  {
    auto store = std::make_shared<GlobalStore>(io.get_executor(), SavedFile{folder / "globals.json", std::make_shared<FileSaver>()});
    const auto run = [&io](asio::awaitable<void> operation) {
      bool done = false;
      asio::co_spawn(io, std::move(operation), [&done](std::exception_ptr) { done = true; });
      while (!done) io.run_one();
    };
    Value::Dict globals;
    for (int i = 0; i < 10000; ++i) globals.emplace("global" + std::to_string(i), Value(std::string(1024, 'a' + i % 26)));
    run(store->replaceAll(std::move(globals)));
    int count = 0;
    for (auto _ : state) run(store->set("global0", Value(++count)));
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_ChangeOneGlobalAmongMany)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindlet
