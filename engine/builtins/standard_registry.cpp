#include <map>
#include <string_view>

#include "builtins/builtins.h"
#include "builtins/step_runs.h"
#include "builtins/triggers/triggers.h"
#include "catalogue/builtins_flow.h"
#include "catalogue/builtins_variables.h"
#include "catalogue/registry.h"

namespace brindlet {

namespace {

// The flow and variable entries that are carried out by an operation of the built-in
// catalogue rather than by the engine itself.
ActionDefinition withRun(ActionDefinition definition) {
  static const std::map<std::string_view, ActionRun> runs = {
      {"wait", Builtins::runWait},
      {"calculate", Builtins::runCalculate},
      {"changeText", Builtins::runChangeText},
      {"formatDate", Builtins::runFormatDate},
  };
  if (auto run = runs.find(definition.descriptor.type); run != runs.end()) definition.run = run->second;
  return definition;
}

}  // namespace

Registry Registry::standard() {
  Registry registry;
  for (const auto* list : {&Builtins::flow(), &Builtins::variables()}) {
    for (const ActionDefinition& definition : *list) registry.add(withRun(definition));
  }
  for (const auto* list : {&Builtins::scripts(), &Builtins::filesAndWeb()}) {
    for (const ActionDefinition& definition : *list) registry.add(definition);
  }
  for (const TriggerDefinition& definition : Builtins::triggers()) registry.add(definition);
  registry.add(Builtins::variableCondition());
  return registry;
}

}  // namespace brindlet
