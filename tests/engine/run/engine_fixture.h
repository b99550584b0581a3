#pragma once
// An engine for tests: one io_context that the test drives, in-memory stores, a clock the test
// sets, and every record the engine sends, in order. Its catalogue holds the engine's own step
// types and a few test items:
//   actions "echo" and "fail" (see catalogue/fixture_registry.h), "hold" (waits until the test
//   releases it), "note" (changes something: records its settings), "peek" (only reads) and
//   "calculate" (a stand-in that gives its expression back as "result");
//   triggers "ping" (declares a "name" output), "tick" (does not), and "timer" and "macro",
//   which fire on every event of their type;
//   condition "flag".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <ostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/one_shot.h"
#include "base/time.h"
#include "builtins/flow_and_variable_steps.h"
#include "engine/catalogue/fixture_registry.h"
#include "engine/model/macro_builders.h"
#include "engine/run/io_driver.h"
#include "http/on_demand_http_client.h"
#include "root/composition.h"
#include "run/engine.h"
#include "stores/global_store.h"
#include "stores/last_events.h"
#include "stores/timer_center.h"

namespace brindlet {

// Values in test failures as their JSON text.
inline void PrintTo(const Value& value, std::ostream* out) { *out << value.jsonString(); }

}  // namespace brindlet

namespace brindlet::testing {

inline Macro makeMacro(std::string name, std::vector<Step> actions = {},
                       std::vector<TriggerConfig> triggers = {makeTrigger("ping")}) {
  Macro macro;
  macro.name = std::move(name);
  macro.actions = std::move(actions);
  macro.triggers = std::move(triggers);
  return macro;
}

inline MacroInput makeInput(std::string name, Value defaultValue) {
  MacroInput input;
  input.name = std::move(name);
  input.defaultValue = std::move(defaultValue);
  return input;
}

// 2026-11-28T13:05:00Z.
inline Timestamp referenceTime() { return Timestamp(std::chrono::seconds(1795871100)); }

inline std::chrono::system_clock::duration seconds(double count) {
  return std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(count));
}

class EngineTest : public ::testing::Test, protected IoDriver {
 protected:
  EngineTest() {
    EngineAssembly assembly = Composition::assembleEngine(
        io.get_executor(), registry(),
        std::make_shared<const Services>(Services{.processes = std::make_shared<ProcessRunner>(),
                                                  .http = std::make_shared<OnDemandHttpClient>(),
                                                  .clock = [this] { return now; }}),
        {.files = std::nullopt,
         .timerClock = TimerCenter::Clock{
             [this] { return now; },
             [this](std::chrono::nanoseconds nap, CancellationToken) -> asio::awaitable<void> {
               now += std::chrono::duration_cast<std::chrono::system_clock::duration>(nap);
               co_return;
             }},
         .writer = FileSaver::atomicWriter()});
    globals = std::move(assembly.globals);
    timers = std::move(assembly.timers);
    lastEvents = std::move(assembly.lastEvents);
    engine = std::move(assembly.engine);
    run(engine->setRunObserver([this](const RunRecord& record) { records.push_back(record); }));
  }

  Registry registry() {
    Registry catalogue;
    for (const ActionDefinition& action : Builtins::flow()) catalogue.add(action);
    for (const ActionDefinition& action : Builtins::variables()) catalogue.add(action);
    for (const ActionDefinition& action : Builtins::values()) catalogue.add(action);
    catalogue.add(echoAction());
    catalogue.add(failAction());
    catalogue.add(holdAction());
    catalogue.add(noteAction());
    catalogue.add(peekAction());
    catalogue.add(calculateStandIn());
    catalogue.add(pingTrigger());
    catalogue.add(tickTrigger());
    catalogue.add(alwaysTrigger("timer", "Timer Finishes"));
    catalogue.add(alwaysTrigger("macro", "Macro Finishes"));
    catalogue.add(flagCondition());
    return catalogue;
  }

  void setMacros(const std::vector<Macro>& macros) { run(engine->setMacros(macros)); }

  std::vector<Engine::RunTask> handle(std::string type, Value::Dict payload = {},
                                      std::optional<Timestamp> at = std::nullopt) {
    return run(engine->handle(TriggerEvent(std::move(type), std::move(payload), at.value_or(now))));
  }

  std::optional<RunRecord> runManually(const Macro& macro, RunOptions options = {}, Value::Dict inputs = {}) {
    return run(engine->runManually(macro.id, std::move(inputs), std::move(options)));
  }

  // Runs a macro of these steps by hand and gives its final record.
  RunRecord runSteps(std::vector<Step> steps, RunOptions options = {}) {
    Macro macro = makeMacro("Steps", std::move(steps));
    setMacros({macro});
    return *runManually(macro, std::move(options));
  }

  static RunOptions dryRunOptions() { return RunOptions(true, nullptr, {}, std::nullopt); }

  // The record of a run that ended, or the only ended record of a trigger that led to no run.
  std::vector<RunRecord> ended() const {
    std::vector<RunRecord> result;
    for (const RunRecord& record : records) {
      if (record.endedAt) result.push_back(record);
    }
    return result;
  }

  // Releases the oldest "hold" step still waiting; with `cancelled` it ends as an action that
  // noticed its run's cancellation does.
  void releaseHold(bool cancelled = false) {
    ASSERT_FALSE(holds.empty());
    OneShotCompleter<bool> hold = std::move(holds.front());
    holds.pop_front();
    hold.complete(!cancelled);
    drain();
  }

  Timestamp now = referenceTime();
  // The engine and its in-memory stores, as the composition root assembles them.
  std::shared_ptr<GlobalStore> globals;
  std::shared_ptr<TimerCenter> timers;
  std::shared_ptr<LastEvents> lastEvents;
  std::shared_ptr<Engine> engine;
  std::vector<RunRecord> records;
  std::deque<OneShotCompleter<bool>> holds;
  std::vector<Value::Dict> notes;  // the settings of every "note" carried out
  int peeks = 0;                   // how often "peek" was carried out

 private:
  ActionDefinition holdAction() {
    return {.descriptor = {.type = "hold", .name = "Hold", .namePrefix = "hold"},
            .run = [this](Params, ActionContext) -> asio::awaitable<Value::Dict> {
              OneShot<bool> released = makeOneShot<bool>(false);
              holds.push_back(std::move(released.completer));
              const bool letGo = co_await std::move(released.value);
              if (!letGo) throw CancelledError();
              co_return Value::Dict{};
            }};
  }

  ActionDefinition noteAction() {
    return {.descriptor = {.type = "note",
                           .name = "Notify",
                           .namePrefix = "note",
                           .params = {{.key = "title", .label = "Title", .kind = ParamKind::text()},
                                      {.key = "message", .label = "Message", .kind = ParamKind::multiline()},
                                      {.key = "loud", .label = "Loud", .kind = ParamKind::boolean(),
                                       .defaultValue = true}},
                           .outputs = {{.key = "id", .label = "Note id"}}},
            .run = [this](Params params, ActionContext) -> asio::awaitable<Value::Dict> {
              notes.push_back(params.values);
              co_return Value::Dict{{"id", "n1"}};
            }};
  }

  ActionDefinition peekAction() {
    return {.descriptor = {.type = "peek",
                           .name = "Peek",
                           .namePrefix = "peek",
                           .outputs = {{.key = "value", .label = "Value"}},
                           .readOnly = true},
            .run = [this](Params, ActionContext) -> asio::awaitable<Value::Dict> {
              ++peeks;
              co_return Value::Dict{{"value", "peeked"}};
            }};
  }

  static ActionDefinition calculateStandIn() {
    const std::vector<ActionDefinition>& values = Builtins::values();
    ActionDefinition calculate = *std::find_if(values.begin(), values.end(), [](const ActionDefinition& action) {
      return action.descriptor.type == "calculate";
    });
    calculate.run = [](Params params, ActionContext) -> asio::awaitable<Value::Dict> {
      co_return Value::Dict{{"result", params.value("expression")}};
    };
    return calculate;
  }

  // Fires when its "only" setting is empty or equals the event's "count".
  static TriggerDefinition tickTrigger() {
    return {.descriptor = {.type = "tick",
                           .name = "Clock Ticks",
                           .outputs = {{.key = "count", .label = "Count (3)"}, {.key = "tone", .label = "Tone"}}},
            .matches = [](const TriggerConfig& config, const Value::Dict& payload) {
              const std::string only = Params(config.params).string("only");
              auto count = payload.find("count");
              return only.empty() || (count != payload.end() && count->second.stringValue() == only);
            }};
  }

  static TriggerDefinition alwaysTrigger(std::string type, std::string name) {
    return {.descriptor = {.type = std::move(type), .name = std::move(name)},
            .matches = [](const TriggerConfig&, const Value::Dict&) { return true; }};
  }
};

}  // namespace brindlet::testing
