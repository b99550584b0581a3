// The exchange's stages that a long draft's check goes through stop once their cancellation is
// cancelled, before or while they work.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "async/cancellation.h"
#include "base/brindlet_error.h"
#include "engine/exchange/exchange_fixtures.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"

namespace brindlet {
namespace {

using testing::macroOf;
using testing::makeStep;

TEST(ExchangeCancellation, EachStageStopsOnceCancelled) {
  const Macro macro = macroOf({makeStep("shell", "a", {{"script", "ls"}}), makeStep("shell", "b", {{"script", "ls"}})});
  const std::string bytes = MacroExchange::exportMacro(macro);
  const Registry registry = testing::reviewedCatalogue();
  CancellationSource cancel;
  cancel.cancel();
  const std::vector<std::pair<std::string, std::function<void()>>> stages = {
      {"import", [&] { MacroExchange::import(bytes, cancel.token()); }},
      {"importDocument", [&] { MacroExchange::importDocument(macro.toValue(), cancel.token()); }},
      {"concerns", [&] { AgentSafety::concerns(macro, registry, false, cancel.token()); }},
      {"risks", [&] { MacroExchange::risks(macro, registry, cancel.token()); }},
  };
  for (const auto& [name, stage] : stages) {
    SCOPED_TRACE(name);
    EXPECT_THROW(stage(), CancelledError);
  }
}

// Cancelled by the first step's own review: the rows of the steps after it are not worked out.
TEST(ExchangeCancellation, RisksStopBetweenSteps) {
  CancellationSource cancel;
  Registry registry = testing::reviewedCatalogue();
  registry.add(ActionDefinition{
      .descriptor = {.type = "tripwire",
                     .name = "Tripwire",
                     .namePrefix = "trip",
                     .risk = {.review = RiskStatement::rule([cancel](const Step&) -> std::optional<RiskRow> {
                                cancel.cancel();
                                return std::nullopt;
                              })}},
      .run = {}});
  const Macro macro = macroOf({makeStep("tripwire", "trip1"), makeStep("shell", "a", {{"script", "ls"}})});
  EXPECT_THROW(MacroExchange::risks(macro, registry, cancel.token()), CancelledError);
}

}  // namespace
}  // namespace brindlet
