// Built-in steps carried out by the engine with the standard catalogue: what reaches a step from
// outside, and what a cancelled run does to a step that is waiting.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <filesystem>
#include <memory>

#include "builtins/standard_registry.h"
#include "run/engine.h"
#include "stores/global_store.h"
#include "stores/last_events.h"
#include "stores/timer_center.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"
#include "root/composition.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// Gives each test its own engine on its own io_context. A test stores a macro with macroOf, then
// runs it by its id through runWithTrigger, which returns only once the run has left a record.
class BuiltinStepsInARunTest : public ::testing::Test {
 protected:
  // A macro of one step, stored with the engine.
  Macro macroOf(std::string type, Value::Dict params) {
    // The fixed name step1 does for every test because a macro here has one step.
    Step step;
    step.type = std::move(type);
    step.name = "step1";
    step.params = std::move(params);
    Macro macro;
    macro.name = "Test";
    macro.actions = {step};
    testing::runCoroutine(io, engine.setMacros({macro}));
    return macro;
  }

  RunRecord runWithTrigger(const Macro& macro, Value::Dict triggerValues) {
    RunOptions options(false, nullptr, std::move(triggerValues), std::nullopt);
    return *testing::runCoroutine(io, engine.runManually(macro.id, {}, std::move(options)));
  }

  // The order of these members matters: assembly is built on the executor of io, and engine refers
  // into assembly. Destruction goes the other way, so io outlives what was built on it.
  asio::io_context io;
  const EngineAssembly assembly =
      Composition::assembleEngine(io.get_executor(), Builtins::standardRegistry(), Composition::systemServices());
  Engine& engine = *assembly.engine;
};

TEST_F(BuiltinStepsInARunTest, ATriggerValueInAShellScriptStaysText) {
  testing::TempDir folder;
  // The placeholder stands once bare and once in double quotes. printf repeats its format for each
  // argument, so two bars in the output mean two arguments; a bare value split at its spaces would
  // give more.
  const Macro macro = macroOf("shell", {{"script", "printf '%s|' {{trigger.text}} \"{{trigger.text}}\""},
                                        {"directory", folder.path().string()}});
  // Each touch would leave a file in the step's working directory if the shell carried it out, so
  // the folder being empty at the end shows that the name stayed text.
  const std::string name = "Invoice $(touch pwned1); touch pwned2 `touch pwned3`.pdf";
  const RunRecord record = runWithTrigger(macro, {{"text", name}});

  ASSERT_EQ(record.status, RunStatus::success) << record.error.value_or("");
  ASSERT_EQ(record.steps.size(), 1u);
  EXPECT_EQ(record.steps[0].outputs.at("stdout"), Value(name + "|" + name + "|"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(BuiltinStepsInARunTest, StoppingTheMacroEndsAWaitAtOnce) {
  const Macro macro = macroOf("wait", {{"seconds", 3}});
  // The stop has to be spawned before the run, as runWithTrigger does not return until the run is
  // over. It then comes 50 ms after the coroutine starts.
  asio::co_spawn(
      io,
      [&]() -> asio::awaitable<void> {
        asio::steady_timer soon(io, 50ms);
        co_await soon.async_wait(asio::use_awaitable);
        co_await engine.stop(macro.id);
      },
      asio::detached);
  const auto started = std::chrono::steady_clock::now();
  const RunRecord record = runWithTrigger(macro, {});
  EXPECT_EQ(record.status, RunStatus::cancelled);
  // The limit of 2 s lies well above the 50 ms before the stop and below the 3 s of the full wait,
  // so it tells the two endings apart even on a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

}  // namespace
}  // namespace brindlet
