/*
 * Gathers the engine's own step types into one table by type, which serves both the catalogue
 * lookups and the running of such a step.
 */
#include "run/engine_steps.h"

#include <stdexcept>
#include <string>

#include "run/engine_core.h"

namespace brindlet {

const std::map<std::string, EngineCore::OwnStep, std::less<>>& EngineCore::ownSteps() {
  // Built once, on first use; the language makes other threads wait meanwhile. References handed
  // out by definition() stay valid because the table is never changed afterwards.
  static const auto steps = [] {
    std::map<std::string, OwnStep, std::less<>> byType;
    for (auto* list : {flowSteps, stateSteps}) {
      for (OwnStep& step : list()) {
        // Copied before the step is moved from; emplace then keeps the first entry if a type
        // occurs twice.
        std::string type = step.definition.descriptor.type;
        byType.emplace(std::move(type), std::move(step));
      }
    }
    return byType;
  }();
  return steps;
}

asio::awaitable<Flow> EngineCore::executeOwnStep(const OwnStep& ownStep, const Step& step, const Params& params,
                                                 RunState& state, int indent) {
  co_return co_await (this->*ownStep.operation)(step, params, state, indent);
}

}  // namespace brindlet

namespace brindlet::EngineSteps {

const ActionDefinition& definition(std::string_view type) {
  const auto& steps = EngineCore::ownSteps();
  const auto found = steps.find(type);
  if (found == steps.end()) throw std::out_of_range("not one of the engine's own step types: " + std::string(type));
  return found->second.definition;
}

bool carriesOut(std::string_view type) { return EngineCore::ownSteps().contains(type); }

}  // namespace brindlet::EngineSteps
