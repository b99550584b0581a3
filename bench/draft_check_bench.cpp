// Checking an agent's draft grows with its steps, not faster: a draft of N steps that set
// variables from the step before, notify and post, with one step that reads a file, checked with
// the safety review. (Each web request's note names every reading step, so a draft with many of
// both grows with their product by that sentence alone.)
#include <benchmark/benchmark.h>

#include <string>

#include "authoring/draft_check.h"
#include "builtins/standard_registry.h"

namespace brindlet {
namespace {

std::string draftOf(int steps) {
  std::string actions;
  for (int i = 0; i < steps; ++i) {
    const std::string n = std::to_string(i);
    const std::string previous = i == 0 ? "start" : "{{set" + std::to_string(i - 1) + ".value}}";
    std::string step;
    switch (i % 4) {
      case 0:
        step = R"({"type":"setVariable","name":"set)" + n + R"(","params":{"name":"v)" + n +
               R"(","value":")" + previous + R"("}})";
        break;
      case 1:
        step = i == 1 ? R"({"type":"readFile","name":"read1","params":{"path":"~/Notes/{{v0}}.txt"}})"
                      : R"({"type":"notification","name":"note)" + n + R"(","params":{"title":"{{v)" +
                            std::to_string(i - 1) + R"(}}"}})";
        break;
      case 2:
        step = R"({"type":"notification","name":"note)" + n + R"(","params":{"title":"{{read1.contents}}"}})";
        break;
      default:
        step = R"({"type":"http","name":"post)" + n + R"(","params":{"url":"https://example.org/)" + n + R"("}})";
    }
    actions += (actions.empty() ? "" : ",") + step;
  }
  return R"({"name":"Long","triggers":[],"actions":[)" + actions + "]}";
}

void BM_DraftCheck(benchmark::State& state) {
  const Registry registry = Builtins::standardRegistry();
  const std::string draft = draftOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Authoring::check(draft, registry, std::nullopt, nullptr, false));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DraftCheck)->RangeMultiplier(4)->Range(1250, 20000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
