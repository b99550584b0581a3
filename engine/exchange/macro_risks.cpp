// What a macro does that the person should look at before accepting it.
#include <algorithm>
#include <optional>

#include "catalogue/registry.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"
#include "logic/step_list.h"

namespace brindlet::MacroExchange {
namespace {

// The row the step's action states; for a type this installation lacks, what is missing.
std::optional<RiskRow> rowFor(const Step& step, const Registry& registry) {
  if (const ActionDefinition* known = registry.action(step.type)) {
    return known->descriptor.risk.review.rowFor(step);
  }
  constexpr std::string_view pluginPrefix = "plugin:";
  if (std::string_view(step.type).starts_with(pluginPrefix)) {
    return RiskRow{"Needs a plugin this computer doesn't have", step.type.substr(pluginPrefix.size()),
                   RiskLevel::changes};
  }
  return RiskRow{"Uses something this version doesn't have", step.type, RiskLevel::changes};
}

}  // namespace

std::vector<Risk> risks(const Macro& macro, const Registry& registry, const CancellationToken& cancellation) {
  std::vector<Risk> found;
  const StepList::Flat steps = StepList::inOrder(macro.actions);
  cancellation.checkCancelled();
  const AgentSafety::KnownVariables variables(steps);
  for (const Step& step : steps) {
    cancellation.checkCancelled();
    if (std::optional<RiskRow> row = rowFor(step, registry)) {
      // A file written where the computer runs or loads files, and a plugin's command that
      // takes the step's values, are code: shown as code to be ticked.
      if (AgentSafety::codePlaceWritten(step, variables) ||
          AgentSafety::runsPluginCommand(step, registry)) {
        row->level = RiskLevel::code;
      }
      found.push_back({step.name, std::move(row->title), std::move(row->detail), row->level, step.id});
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Risk& a, const Risk& b) { return a.level < b.level; });
  return found;
}

}  // namespace brindlet::MacroExchange
