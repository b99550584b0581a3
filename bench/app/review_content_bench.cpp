// The review of an offer of 4,000 (and 16,000) steps: each refers to the step before it, and
// every fourth runs a shell script; and of one step whose text is 10 MB.
#include <benchmark/benchmark.h>

#include "builtins/standard_registry.h"
#include "core/main_window/review_content.h"

namespace brindlet {
namespace {

// Step types repeat in fours: calculate, shell, setVariable, calculate. An offer of 4,000 steps
// thus holds 1,000 shell steps, 1,000 setVariable steps and 2,000 calculate steps, and step5 runs
// "echo {{step4.result}}".
PendingImport largeOffer(int steps) {
  Macro macro;
  macro.name = "Large";
  for (int index = 0; index < steps; ++index) {
    const std::string name = "step" + std::to_string(index);
    // The clamp keeps the index from going below zero: step0 has no predecessor, so its reference
    // names step0 itself.
    const std::string earlier = "{{step" + std::to_string(std::max(index - 1, 0)) + ".result}}";
    Step step{.type = "calculate", .name = name, .params = {{"expression", Value(earlier + " + 1")}}};
    // The name is copied, not moved, into each step, because the assignments here and below may
    // still need it.
    if (index % 4 == 1) step = {.type = "shell", .name = name, .params = {{"script", Value("echo " + earlier)}}};
    if (index % 4 == 2) step = {.type = "setVariable", .name = name, .params = {{"name", Value("v" + name)}, {"value", Value(earlier)}}};
    macro.actions.push_back(std::move(step));
  }
  return PendingImport{.id = Uuid::random(), .macro = std::move(macro), .source = "Large.brindlet",
                       .replaces = std::nullopt, .proposalID = std::nullopt, .fromAgent = false};
}

void reviewOfALargeOffer(benchmark::State& state) {
  const Registry registry = Builtins::standardRegistry();
  const std::vector<Macro> macros;
  const PendingImport offer = largeOffer(static_cast<int>(state.range(0)));
  // The one known global, total, matches none of the offer's variables, which are called vstep2,
  // vstep6 and so on. The appName function just returns the id, so looking up names adds next to
  // nothing to the time.
  const Review::Context context{.registry = registry, .macros = macros, .globalNames = {"total"}, .waiting = 1,
                                .appName = [](std::string_view id) { return std::string(id); }};
  for (auto _ : state) benchmark::DoNotOptimize(Review::content(offer, context));
}
// The second size is four times the first, so a review that grows linearly should take about four
// times as long.
BENCHMARK(reviewOfALargeOffer)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// With a single step, the time depends on the length of the text rather than on the number of
// steps. The text is plain x characters without placeholders, and it is built before timing
// starts.
void reviewOfATenMegabyteText(benchmark::State& state) {
  const Registry registry = Builtins::standardRegistry();
  const std::vector<Macro> macros;
  Macro macro;
  macro.name = "Long text";
  macro.actions = {Step{.type = "setVariable",
                        .name = "set1",
                        .params = {{"name", Value("v")}, {"value", Value(std::string(10'000'000, 'x'))}}}};
  const PendingImport offer{.id = Uuid::random(), .macro = std::move(macro), .source = "Long.brindlet",
                            .replaces = std::nullopt, .proposalID = std::nullopt, .fromAgent = false};
  const Review::Context context{.registry = registry, .macros = macros, .globalNames = {}, .waiting = 1,
                                .appName = [](std::string_view id) { return std::string(id); }};
  for (auto _ : state) benchmark::DoNotOptimize(Review::content(offer, context));
}
BENCHMARK(reviewOfATenMegabyteText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
