// Runs of one macro asked for by its id: by hand, by a run link or by an AI agent. Each makes
// trigger values of its own and goes through the macro's concurrency policy; none looks at
// snooze, the rate limit or the conditions, and none records a last event.
#include "run/engine_core.h"
#include "text/text.h"

namespace brindlet {

namespace {

// The output's example, else its name between ‹ and ›.
std::string placeholder(const OutputSpec& output) {
  if (std::optional<std::string> example = output.example()) return *example;
  return "\u2039" + output.name() + "\u203A";
}

std::string manualStartedBy(const RunOptions& options) {
  if (options.startedBy) return *options.startedBy;
  if (options.dryRun) return "Dry run";
  if (options.gate) return "Step through";
  return "Manual";
}

}  // namespace

asio::awaitable<std::optional<RunRecord>> EngineCore::runManually(Uuid macroID, Value::Dict inputs,
                                                                  RunOptions options) {
  assertOnStrand();
  auto found = macros_.find(macroID);
  if (found == macros_.end()) co_return std::nullopt;
  const MacroRef macro = found->second;
  const Registry& registry = *registry_;

  const std::string startedBy = manualStartedBy(options);
  Value::Dict values = {{"type", "manual"}, {"@startedBy", startedBy}, {"firedAt", iso8601String(services_->clock())}};
  // Readable stand-ins for what the macro's triggers would have brought.
  bool triggerGivesName = false;
  for (const TriggerConfig& config : macro->triggers) {
    const TriggerDefinition* definition = registry.trigger(config.type);
    if (!definition) continue;
    for (const OutputSpec& output : definition->descriptor.outputs) {
      values.emplace(output.key, placeholder(output));
      if (output.key == "name") triggerGivesName = true;
    }
  }
  for (const auto& [key, value] : options.triggerValues) {
    if (key != "firedAt" && key != "@startedBy") values.insert_or_assign(key, value);
  }
  if (!options.triggerValues.empty() && options.label) {
    values.insert_or_assign("@startedBy",
                            options.dryRun ? "Dry run, " + text::lowercased(*options.label) : *options.label);
  }
  if (!triggerGivesName) values.insert_or_assign("name", values.at("@startedBy"));

  CancellationToken uncancelled;
  co_return co_await dispatch(macro, std::move(values), std::move(inputs), std::move(options), std::move(uncancelled));
}

asio::awaitable<std::optional<RunRecord>> EngineCore::runRequested(Uuid macroID, Value::Dict inputs,
                                                                   bool forAgent, CancellationToken cancellation) {
  assertOnStrand();
  if (paused_) co_return std::nullopt;
  auto found = macros_.find(macroID);
  if (found == macros_.end()) co_return std::nullopt;
  const MacroRef macro = found->second;
  if (!macro->isEnabled || !(forAgent ? macro->allowsAgents : macro->allowsLinks)) co_return std::nullopt;
  Value::Dict values = {{"type", forAgent ? "agent" : "link"},
                        {"name", forAgent ? "AI agent" : "Link"},
                        {"firedAt", iso8601String(services_->clock())}};
  co_return co_await dispatch(macro, std::move(values), std::move(inputs), RunOptions(), std::move(cancellation));
}

}  // namespace brindlet
