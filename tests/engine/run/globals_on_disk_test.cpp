// A run's Set Global steps go on without waiting for the globals' file, yet a step seen from
// outside the run, and whoever hears of its end, find the run's values on disk.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "builtins/flow_and_variable_steps.h"
#include "engine/model/macro_builders.h"
#include "engine/stores/store_test_support.h"
#include "model/json.h"
#include "root/composition.h"
#include "run/engine.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::makeStep;
using testing::runCoroutine;

struct GlobalsOnDiskTest : ::testing::Test {
  asio::io_context context;
  testing::TempDir dir;
  const std::filesystem::path file = dir / "globals.json";
  std::atomic<int> writes = 0;
  std::vector<Value> looked;       // the file's "counter" as each "look" step found it
  std::vector<Value> atEnd;        // and as each ended run's record found it
  EngineAssembly assembly;

  GlobalsOnDiskTest() {
    Registry registry;
    for (const ActionDefinition& action : Builtins::flow()) registry.add(action);
    for (const ActionDefinition& action : Builtins::variables()) registry.add(action);
    registry.add({.descriptor = {.type = "look", .name = "Look", .namePrefix = "look"},
                  .run = [this](Params, ActionContext) -> asio::awaitable<Value::Dict> {
                    looked.push_back(counterOnDisk());
                    co_return Value::Dict{};
                  }});
    // Each write takes a while, as on a busy disk, so a step that doesn't wait comes first.
    FileSaver::Writer slowWriter = [this](const std::filesystem::path& path, std::string_view text) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (path == file) ++writes;
      FileSaver::atomicWriter()(path, text);
    };
    assembly = Composition::assembleEngine(
        context.get_executor(), std::move(registry), Composition::systemServices(),
        {.files = Composition::StoreFiles{.globals = file, .timers = dir / "timers.json", .lastEvents = dir / "last.json"},
         .writer = std::move(slowWriter)});
    runCoroutine(context, assembly.engine->setRunObserver([this](const RunRecord& record) {
      if (record.endedAt) atEnd.push_back(counterOnDisk());
    }));
  }

  Value counterOnDisk() const {
    if (!std::filesystem::exists(file)) return Value(nullptr);
    const Value saved = json::parse(testing::readText(file));
    const Value* counter = saved.find("counter");
    return counter ? *counter : Value(nullptr);
  }

  RunRecord runSteps(std::vector<Step> steps) {
    Macro macro;
    macro.name = "Counter";
    macro.actions = std::move(steps);
    runCoroutine(context, assembly.engine->setMacros({macro}));
    return *runCoroutine(context, assembly.engine->runManually(macro.id, {}, RunOptions()));
  }
};

Step setCounter(const std::string& value) { return makeStep("setGlobal", "set", {{"name", "counter"}, {"value", value}}); }

TEST_F(GlobalsOnDiskTest, ALoopOfSetGlobalStepsTakesAFewWrites) {
  const RunRecord record = runSteps({makeStep("repeat", "repeat1", {{"count", 1000}}, {setCounter("{{repeat1.index}}")})});
  ASSERT_EQ(record.status, RunStatus::success);
  EXPECT_EQ(atEnd, std::vector<Value>{Value(1000)});
  EXPECT_LE(writes, 24);
}

TEST_F(GlobalsOnDiskTest, AStepSeenOutsideTheRunAndTheRunsEndFindItsGlobalsOnDisk) {
  const RunRecord record = runSteps({setCounter("1"), makeStep("look", "look1"),
                                     setCounter("2"), makeStep("setVariable", "v", {{"name", "x"}, {"value", 1}}),
                                     makeStep("look", "look2"), setCounter("3")});
  ASSERT_EQ(record.status, RunStatus::success);
  EXPECT_EQ(looked, (std::vector<Value>{Value("1"), Value("2")}));
  EXPECT_EQ(atEnd, std::vector<Value>{Value("3")});
}

}  // namespace
}  // namespace brindlet
