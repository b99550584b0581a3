// Speed of the run engine: trigger intake over a thousand macros, a run of a thousand cheap
// steps, steps reading a global among many, and a dry run whose every step hands the observer
// a copy of the growing record.
// Where the engine has a budget, a counter gives the measured CPU figure as a ratio of it:
// "ofBudget" (time per event over the budget; at most 1 meets it) and "ofTarget" (steps per
// second over the target; at least 1 meets it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include "builtins/flow_and_variable_steps.h"
#include "builtins/standard_registry.h"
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
  // With the built-in catalogue, or with the flow and variable steps and "tick" alone.
  explicit Bench(bool builtIn = false) {
    Registry catalogue = builtIn ? Builtins::standardRegistry() : Registry();
    for (const ActionDefinition& action : Builtins::flow()) catalogue.add(action);
    for (const ActionDefinition& action : Builtins::variables()) catalogue.add(action);
    for (const ActionDefinition& action : Builtins::values()) catalogue.add(action);
    catalogue.add(noteAction());
    catalogue.add(tickTrigger());
    EngineAssembly assembly = Composition::assembleEngine(io.get_executor(), catalogue, Composition::systemServices());
    engine = assembly.engine;
    globals = assembly.globals;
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
  std::shared_ptr<GlobalStore> globals;
  std::optional<RunRecord> latest;
};

// Fires on a "tick" (or another type's event) whose count is `only`.
Macro tickMacro(int only, std::string type = "tick") {
  Macro macro;
  macro.name = "Macro " + std::to_string(only);
  TriggerConfig trigger;
  trigger.type = std::move(type);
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

// One event that no macro takes, looked at by `state.range(0)` macros: all with a trigger of the
// event's type (range(1) = 1), or of 26 types of which one is the event's (range(1) = 0).
// "perMacro" shows whether the cost grows linearly with the macros.
void BM_IntakeNoneFiring(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const bool sameType = state.range(1) == 1;
  Bench bench;
  std::vector<Macro> macros;
  for (int i = 0; i < count; ++i) {
    macros.push_back(tickMacro(i, sameType || i % 26 == 0 ? "tick" : "other" + std::to_string(i % 26)));
  }
  bench.run(bench.engine->setMacros(macros));
  Timestamp date = std::chrono::system_clock::now();
  for (auto _ : state) {
    date += std::chrono::seconds(2);
    bench.run(bench.engine->handle(TriggerEvent("tick", {{"count", -1}}, date)));
  }
  const double budget = sameType ? 50e-6 : 20e-6;  // seconds per event with 1,000 macros
  using benchmark::Counter;
  const auto perEvent = [&](double amount) {
    return Counter(static_cast<double>(state.iterations()) * amount, Counter::kIsRate | Counter::kInvert);
  };
  if (count == 1000) state.counters["ofBudget"] = perEvent(budget);
  state.counters["perMacro"] = perEvent(count);
}
BENCHMARK(BM_IntakeNoneFiring)
    ->ArgNames({"macros", "sameType"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

// Built-in trigger types whose events are told apart by what decides them: each macro watches
// its own app, minute, window or folder, none the event's; or a window by its title alone, of
// any app, so that every macro looks at the event's title.
enum class RealType { app, time, window, file, windowTitle };

TriggerConfig realTrigger(RealType type, int i) {
  const std::string n = std::to_string(i);
  TriggerConfig trigger;
  switch (type) {
    case RealType::app:
      trigger.type = "app";
      trigger.params = {{"event", "activated"}, {"app", "org.example.app" + n}};
      break;
    case RealType::time: {
      trigger.type = "time";
      const int minute = i % 1000;  // 00:00 to 16:39
      char text[6];
      std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
      trigger.params = {{"time", std::string(text)}, {"weekdays", Value::List{2, 3, 4, 5, 6}}};
      break;
    }
    case RealType::window:
      trigger.type = "window";
      trigger.params = {{"app", "org.example.app" + n}, {"title", "Report " + n}};
      break;
    case RealType::file:
      trigger.type = "file";
      trigger.params = {{"path", "~/Projects/folder" + n + "/"}, {"event", "added"}, {"matching", "*.pdf, *.txt"}};
      break;
    case RealType::windowTitle:
      trigger.type = "window";
      trigger.params = {{"title", "Invoice " + n}};
      break;
  }
  return trigger;
}

// An event of the type that none of realTrigger's triggers takes.
TriggerEvent realEvent(RealType type, Timestamp date) {
  switch (type) {
    case RealType::app:
      return TriggerEvent("app", {{"event", "activated"}, {"appName", "Other"}, {"bundleID", "org.example.other"}}, date);
    case RealType::time:
      return TriggerEvent("time", {{"time", "17:00"}, {"weekday", 3}, {"date", "2026-12-16"}}, date);
    case RealType::window:
    case RealType::windowTitle:
      return TriggerEvent("window", {{"title", "Report 1 - Inbox"}, {"appName", "Other"}, {"bundleID", "org.example.other"}}, date);
    case RealType::file:
      return TriggerEvent("file", {{"event", "added"}, {"watched", "/home/me/Downloads"}, {"path", "/home/me/Downloads/a.pdf"},
                                   {"name", "a.pdf"}, {"folder", "/home/me/Downloads"}, {"depth", 0}}, date);
  }
  return TriggerEvent("tick", {}, date);
}

// One event that none of 1,000 macros takes, all with a trigger of one built-in type (range(0):
// app, time, window, file, window by title) or, with range(0) = 5, of every built-in type in turn
// (the event an app's).
void BM_IntakeBuiltInTypes(benchmark::State& state) {
  const bool mixed = state.range(0) == 5;
  const RealType eventType = mixed ? RealType::app : static_cast<RealType>(state.range(0));
  Bench bench(true);
  std::vector<std::string> types;
  const Registry builtIn = Builtins::standardRegistry();
  for (const TriggerDefinition& definition : builtIn.triggers()) {
    types.push_back(definition.descriptor.type);
  }
  std::vector<Macro> macros;
  for (int i = 0; i < 1000; ++i) {
    Macro macro = tickMacro(i);
    if (!mixed) {
      macro.triggers = {realTrigger(eventType, i)};
    } else if (const std::string& type = types[i % types.size()]; type == "app" || type == "time" || type == "window" || type == "file") {
      const RealType real = type == "app" ? RealType::app : type == "time" ? RealType::time : type == "window" ? RealType::window : RealType::file;
      macro.triggers = {realTrigger(real, i)};
    } else {
      macro.triggers[0].type = type;
      macro.triggers[0].params = {};
    }
    macros.push_back(std::move(macro));
  }
  bench.run(bench.engine->setMacros(macros));
  Timestamp date = std::chrono::system_clock::now();
  for (auto _ : state) {
    date += std::chrono::seconds(2);
    bench.run(bench.engine->handle(realEvent(eventType, date)));
  }
  const double budget = mixed ? 5e-6 : 20e-6;  // seconds per event
  state.counters["ofBudget"] = benchmark::Counter(static_cast<double>(state.iterations()) * budget,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IntakeBuiltInTypes)
    ->ArgName("type")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMicrosecond);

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
  constexpr double targetStepsPerSecond = 500000;
  state.counters["ofTarget"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000 / targetStepsPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandStepRun)->Unit(benchmark::kMillisecond);

// A run of 100 steps that each read one global, among n globals of 1 KB: a step copies only
// what it names out of the store, so the time stays flat as the dictionary grows.
void BM_StepsReadingAGlobalAmongMany(benchmark::State& state) {
  Bench bench;
  Value::Dict globals{{"mode", "work"}};
  for (int i = 0; i < state.range(0); ++i) globals.emplace("global" + std::to_string(i), Value(std::string(1024, 'a' + i % 26)));
  bench.run(bench.globals->replaceAll(std::move(globals)));
  Macro macro;
  for (int i = 0; i < 100; ++i) macro.actions.push_back(makeStep("note", "note" + std::to_string(i), {{"text", "{{global.mode}}"}}));
  bench.run(bench.engine->setMacros({macro}));
  for (auto _ : state) bench.run(bench.engine->runManually(macro.id, {}, {}));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StepsReadingAGlobalAmongMany)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
