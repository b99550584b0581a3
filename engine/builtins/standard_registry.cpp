#include "builtins/standard_registry.h"

#include "builtins/builtins.h"
#include "builtins/flow_and_variable_steps.h"
#include "builtins/triggers/triggers.h"

namespace brindlet::Builtins {

Registry standardRegistry() {
  Registry registry;
  for (const auto* list : {&flow(), &variables(), &scripts(), &filesAndWeb()}) {
    for (const ActionDefinition& definition : *list) registry.add(definition);
  }
  for (const TriggerDefinition& definition : triggers()) registry.add(definition);
  registry.add(variableCondition());
  return registry;
}

}  // namespace brindlet::Builtins
