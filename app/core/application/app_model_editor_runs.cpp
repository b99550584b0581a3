// The editor's run controls: run, dry run, run with test values and stop;
// and the questions the editor asks about a macro's runs.
// Nothing here waits for a run: what it did comes back through the run observer into `runs`.
#include <algorithm>

#include "base/brindlet_error.h"
#include "core/application/app_model.h"

namespace brindlet {

namespace {

// The parameters are taken by value, so the coroutine's frame keeps the engine and options alive
// after the button's call has returned.
asio::awaitable<void> runByHand(std::shared_ptr<Engine> engine, Uuid macroID, RunOptions options) {
  Value::Dict noInputs;
  co_await engine->runManually(macroID, std::move(noInputs), std::move(options));
}

}  // namespace

void AppModel::run(const Uuid& macroID) { spawnOnServices("run the macro", runByHand(services_.engine.engine, macroID, RunOptions())); }

void AppModel::dryRun(const Uuid& macroID) {
  spawnOnServices("dry-run the macro", runByHand(services_.engine.engine, macroID, RunOptions(true, nullptr, {}, std::nullopt)));
}

// The values travel as text in the run's options, not as inputs, and the same dictionary is stored
// under a key of the macro's own. Storing copies it and comes first, because the start of the run
// moves it away.
void AppModel::run(const Uuid& macroID, const std::map<std::string, std::string>& testValues, bool dryRun) {
  Value::Dict stored;
  for (const auto& [key, text] : testValues) stored.emplace(key, Value(text));
  try {
    services_.stores.defaults->set("TestValues." + macroID.string(), Value(stored));
  } catch (const BrindletError&) {
    // Remembering them is a convenience; the run goes ahead.
  }
  spawnOnServices("run the macro with test values", runByHand(services_.engine.engine, macroID, RunOptions(dryRun, nullptr, std::move(stored), "Test values")));
}

void AppModel::stop(const Uuid& macroID) {
  // The stepper is told at once, on this thread; the engine's stop is only started here and ends
  // later.
  stepper_.macroStopped(macroID);
  // The lambda captures nothing: it is gone when this statement ends, while its coroutine may
  // still be running, so the engine and id go in as parameters.
  spawnOnServices("stop the macro", [](std::shared_ptr<Engine> engine, Uuid macroID) -> asio::awaitable<void> {
    co_await engine->stop(macroID);
  }(services_.engine.engine, macroID));
}

bool AppModel::isRunning(const Uuid& macroID) const {
  return std::any_of(runs_.begin(), runs_.end(), [&](const RunRecord& run) {
    return run.macroID == macroID && run.status == RunStatus::running;
  });
}

std::optional<RunRecord> AppModel::lastRun(const Uuid& macroID) const {
  const auto found = std::find_if(runs_.begin(), runs_.end(), [&](const RunRecord& run) {
    return run.macroID == macroID && run.status != RunStatus::held;
  });
  if (found == runs_.end()) return std::nullopt;
  return *found;
}

// Answers only while the macro's newest record, the first match from the front, is a held one.
// With held, then failed from the front, this gives the held record and lastRun the failed one;
// once a newer run is in front, this gives nothing.
std::optional<RunRecord> AppModel::lastHeld(const Uuid& macroID) const {
  const auto newest =
      std::find_if(runs_.begin(), runs_.end(), [&](const RunRecord& run) { return run.macroID == macroID; });
  if (newest == runs_.end() || newest->status != RunStatus::held) return std::nullopt;
  return *newest;
}

std::optional<Suspension> AppModel::suspension(const Uuid& macroID) const {
  std::optional<Suspension> suspension = suspensionOf(runs_, macroID, now());
  const std::optional<Timestamp> changed = ledger_.changedAt(macroID);
  // A change at the very moment the suspension began lifts it too.
  if (suspension && changed && *changed >= suspension->since) return std::nullopt;
  return suspension;
}

std::map<Uuid, StepLog> AppModel::lastRunSteps(const Uuid& macroID) const {
  std::map<Uuid, StepLog> steps;
  if (auto last = lastRun(macroID)) {
    // Later passes overwrite earlier ones, so a step logged three times keeps the third.
    for (const StepLog& log : last->steps) steps.insert_or_assign(log.stepID, log);
  }
  return steps;
}

void AppModel::dismissFailures(const Uuid& macroID) {
  const auto failed = [&](const RunRecord& run) { return run.macroID == macroID && run.status == RunStatus::failed; };
  // The log gets each failed record before the erase below drops it from the list.
  for (const RunRecord& run : runs_) {
    if (failed(run)) runLog_.note(run);
  }
  std::erase_if(runs_, failed);
}

}  // namespace brindlet
