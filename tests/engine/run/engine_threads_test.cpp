// The engine and the services it waits for on a pool of threads: runs interleave wherever they
// wait, and every piece of state stays on its own strand (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <mutex>
#include <utility>

#include <asio/co_spawn.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>

#include "engine/run/engine_fixture.h"
#include "root/composition.h"

namespace brindlet::testing {
namespace {

template <class T>
T await(asio::thread_pool& pool, asio::awaitable<T> operation) {
  return asio::co_spawn(pool, std::move(operation), asio::use_future).get();
}

TEST(EngineThreadsTest, RunsGoSideBySideOnManyThreads) {
  asio::thread_pool pool(4);
  Registry catalogue;
  for (const ActionDefinition& action : Builtins::flow()) catalogue.add(action);
  for (const ActionDefinition& action : Builtins::variables()) catalogue.add(action);
  for (const ActionDefinition& action : Builtins::values()) catalogue.add(action);
  catalogue.add(echoAction());
  catalogue.add(pingTrigger());
  std::mutex lock;
  std::map<Uuid, RunRecord> latest;  // the latest record of each id, as an application keeps them
  const EngineAssembly assembly =
      Composition::assembleEngine(pool.get_executor(), catalogue, Composition::systemServices());
  Engine& engine = *assembly.engine;
  await(pool, engine.setRunObserver([&](const RunRecord& record) {
    std::lock_guard guard(lock);
    latest.insert_or_assign(record.id, record);
  }));

  std::vector<Macro> macros;
  for (int i = 0; i < 8; ++i) {
    Macro macro = makeMacro(
        "Counter " + std::to_string(i),
        {makeStep("repeat", "loop", {{"count", 25}},
                  {makeStep("setGlobal", "store", {{"name", "last"}, {"value", "{{loop.index}}"}}),
                   makeStep("echo", "read", {{"text", "{{global.last}} {{loop.index}}"}})})});
    macro.concurrency = i % 2 == 0 ? ConcurrencyPolicy::parallel : ConcurrencyPolicy::queue;
    macros.push_back(macro);
  }
  await(pool, engine.setMacros(macros));

  std::vector<std::future<std::vector<Engine::RunTask>>> handled;
  for (int i = 0; i < 6; ++i) {
    handled.push_back(asio::co_spawn(pool, engine.handle(TriggerEvent("ping", {}, referenceTime())), asio::use_future));
  }
  std::size_t runs = 0;
  for (auto& started : handled) {
    for (const Engine::RunTask& task : started.get()) {
      EXPECT_EQ(await(pool, task.wait())->status, RunStatus::success);
      ++runs;
    }
  }
  EXPECT_EQ(runs, 48u);
  pool.join();

  std::lock_guard guard(lock);
  EXPECT_EQ(latest.size(), runs);
  for (const auto& [id, record] : latest) {
    EXPECT_EQ(record.status, RunStatus::success);
    EXPECT_EQ(record.steps.size(), 51u);
  }
}

// A run whose steps never wait keeps the engine's strand, and the thread, to itself until it
// ends; ending the runs reaches it all the same, from another thread, at its next step.
TEST(EngineThreadsTest, EndingTheRunsReachesARunThatNeverGivesUpItsThread) {
  asio::thread_pool pool(1);
  Registry catalogue;
  for (const ActionDefinition& action : Builtins::flow()) catalogue.add(action);
  for (const ActionDefinition& action : Builtins::variables()) catalogue.add(action);
  const EngineAssembly assembly =
      Composition::assembleEngine(pool.get_executor(), catalogue, Composition::systemServices());
  Engine& engine = *assembly.engine;
  std::promise<void> begun;
  await(pool, engine.setRunObserver([&begun, first = true](const RunRecord&) mutable {
    if (std::exchange(first, false)) begun.set_value();
  }));
  // Ten million steps, none of which waits.
  const Macro busy = makeMacro(
      "Busy", {makeStep("repeat", "outer", {{"count", 100000}},
                        {makeStep("repeat", "inner", {{"count", 100}},
                                  {makeStep("setVariable", "set1", {{"name", "n"}, {"value", "{{inner.index}}"}})})})});
  await(pool, engine.setMacros({busy}));
  std::future<std::optional<RunRecord>> ran =
      asio::co_spawn(pool, engine.runManually(busy.id, {}, {}), asio::use_future);
  begun.get_future().wait();

  engine.endRuns("Brindlet quit before the macro finished.");
  const std::optional<RunRecord> record = ran.get();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->status, RunStatus::cancelled);
  EXPECT_EQ(record->error, "Brindlet quit before the macro finished.");
  await(pool, engine.runsEnded());
  pool.join();
}

}  // namespace
}  // namespace brindlet::testing
