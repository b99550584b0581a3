// Speed of the value core: JSON round trips of a macro-sized document and template resolution.
#include <benchmark/benchmark.h>

#include <string>

#include "model/json.h"
#include "model/template.h"
#include "model/value.h"

namespace brindlet {
namespace {

// About 60 KB of JSON: a macro-like document with many steps, settings and nested lists.
Value midSizedDocument() {
  Value::List steps;
  for (int i = 0; i < 200; ++i) {
    steps.push_back(Value::dict({
        {"id", "6A1F0C3E-8B2D-4E7A-9C1B-" + std::to_string(100000000000 + i)},
        {"type", i % 3 == 0 ? "notification" : "setVariable"},
        {"name", "step" + std::to_string(i)},
        {"isEnabled", i % 7 != 0},
        {"params", Value::dict({{"title", "Run {{trigger.title}} at {{now.time}}"},
                                {"count", i},
                                {"ratio", i / 8.0},
                                {"path", "/Users/someone/Documents/file" + std::to_string(i) + ".txt"},
                                {"lines", Value::list({"first", "second", "caf\u00E9"})}})},
    }));
  }
  return Value::dict({{"name", "Benchmark macro"}, {"actions", Value(std::move(steps))}});
}

void BM_JsonRoundTrip(benchmark::State& state) {
  const std::string text = json::write(midSizedDocument(), {.pretty = true});
  for (auto _ : state) {
    const Value v = json::parse(text);
    benchmark::DoNotOptimize(json::write(v, {.pretty = true}));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonRoundTrip);

void BM_TemplateParseAndResolve(benchmark::State& state) {
  const Value document = midSizedDocument();
  const Value::Lookup lookup = [](const Value::Path& path) {
    return Value(path.back() + " value");
  };
  for (auto _ : state) {
    benchmark::DoNotOptimize(document.resolvingTemplates(lookup));
  }
}
BENCHMARK(BM_TemplateParseAndResolve);

// A long text of braces that never close: scanning must stay linear.
void BM_TokenizeUnclosedBraces(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += "{{a ";
  text += "{{b}}";
  for (auto _ : state) benchmark::DoNotOptimize(Template::tokenize(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TokenizeUnclosedBraces)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
}  // namespace brindlet
