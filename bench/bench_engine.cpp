// Speed of the run engine: trigger intake over a thousand macros, a run of a thousand cheap
// steps, and a dry run whose every step hands the observer a copy of the growing record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include "builtins/flow_and_variable_steps.h"
#include "run/engine.h"
#include "stores/global_store.h"
#include "stores/last_events.h"
#include "stores/timer_center.h"
#include "root/composition.h"

namespace brindlet {
namespace {

// "tick" fires when its "only" setting equals the event's "count".
TriggerDefinition tickTrigger() {
  return {.descriptor = {.type = "tick", .name = "Clock Ticks", .outputs = {{.key = "count", .label = "Count"}}},
          .matches = [](const TriggerConfig& config, const Value::Dict& payload) {
            auto only = config.params.find("only");
            auto count = payload.find("count");
            return only != config.params.end() && count != payload.end() && only->second == count->second;
          }};
}

// "note": a cheap action that hands its text on.
ActionDefinition noteAction() {
  return {.descriptor = {.type = "note",
                         .name = "Note",
                         .params = {{.key = "text", .label = "Text", .kind = ParamKind::text()}},
                         .outputs = {{.key = "text", .label = "Text"}}},
          .run = [](Params params, ActionContext) -> asio::awaitable<Value::Dict> {
            co_return Value::Dict{{"text", params.value("text")}};
          }};
}

Step makeStep(std::string type, std::string name, Value::Dict params, std::vector<Step> children = {}) {
  Step step;
  step.type = std::move(type);
  step.name = std::move(name);
  step.params = std::move(params);
  step.children = std::move(children);
  return step;
}

// An engine on an io_context that each benchmark drives to its end.
class Bench {
 public:
  Bench() {
    Registry catalogue;
    for (const ActionDefinition& action : Builtins::flow()) catalogue.add(action);
    for (const ActionDefinition& action : Builtins::variables()) catalogue.add(action);
    catalogue.add(noteAction());
    catalogue.add(tickTrigger());
    engine = Composition::assembleEngine(io.get_executor(), catalogue, Composition::systemServices()).engine;
    // Keeps the latest record of the run, as the application does.
    run(engine->setRunObserver([this](const RunRecord& record) { latest = record; }));
  }

  template <class T>
  void run(asio::awaitable<T> operation) {
    asio::co_spawn(io, std::move(operation), asio::detached);
    io.restart();
    io.run();
  }

  asio::io_context io;
  std::shared_ptr<Engine> engine;
  std::optional<RunRecord> latest;
};

// Fires on a "tick" whose count is `only`.
Macro tickMacro(int only) {
  Macro macro;
  macro.name = "Macro " + std::to_string(only);
  TriggerConfig trigger;
  trigger.type = "tick";
  trigger.params = {{"only", only}};
  macro.triggers = {trigger};
  macro.actions = {makeStep("note", "note1", {{"text", "{{trigger.count}}"}})};
  return macro;
}

// One event looked at by 1,000 macros, of which `state.range(0)` fire (each runs one step).
void BM_TriggerIntake(benchmark::State& state) {
  Bench bench;
  std::vector<Macro> macros;
  for (int i = 0; i < 1000; ++i) macros.push_back(tickMacro(i < state.range(0) ? -1 : i));
  bench.run(bench.engine->setMacros(macros));
  Timestamp date = std::chrono::system_clock::now();
  for (auto _ : state) {
    date += std::chrono::seconds(2);  // keeps the firing macros under the rate limit
    bench.run(bench.engine->handle(TriggerEvent("tick", {{"count", -1}}, date)));
  }
}
BENCHMARK(BM_TriggerIntake)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// A run of 1,000 cheap steps: every other one sets a variable, the rest read it.
void BM_ThousandStepRun(benchmark::State& state) {
  Bench bench;
  Macro macro;
  for (int i = 0; i < 500; ++i) {
    const std::string n = std::to_string(i);
    macro.actions.push_back(makeStep("setVariable", "set" + n, {{"name", "v" + n}, {"value", i}}));
    macro.actions.push_back(makeStep("note", "note" + n, {{"text", "{{v" + n + "}} of {{set" + n + ".value}}"}}));
  }
  bench.run(bench.engine->setMacros({macro}));
  for (auto _ : state) bench.run(bench.engine->runManually(macro.id, {}, {}));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandStepRun)->Unit(benchmark::kMillisecond);

// A dry run of a Repeat of n passes: every step hands the observer a full copy of the record,
// so this stays linear only because copies share their step logs.
void BM_DryRunRepeat(benchmark::State& state) {
  Bench bench;
  Macro macro;
  macro.actions = {makeStep("repeat", "loop", {{"count", state.range(0)}},
                            {makeStep("note", "note1", {{"text", "{{loop.index}}"}})})};
  bench.run(bench.engine->setMacros({macro}));
  for (auto _ : state) {
    bench.run(bench.engine->runManually(macro.id, {}, RunOptions(true, nullptr, {}, std::nullopt)));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DryRunRepeat)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
