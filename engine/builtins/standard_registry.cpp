#include "builtins/standard_registry.h"

#include "builtins/builtins.h"
#include "builtins/flow_and_variable_steps.h"
#include "builtins/triggers/triggers.h"
#include "text/text.h"

namespace brindlet::Builtins {

namespace {

using ActionList = const std::vector<ActionDefinition>& (*)();
// The action lists in registration order; each is built when it is first asked for.
constexpr ActionList actionLists[] = {&flow, &variables, &scripts, &filesAndWeb};

}  // namespace

Registry standardRegistry() {
  Registry registry;
  for (ActionList list : actionLists) {
    for (const ActionDefinition& definition : list()) registry.add(definition);
  }
  for (const TriggerDefinition& definition : triggers()) registry.add(definition);
  registry.add(variableCondition());
  return registry;
}

const ActionDefinition* standardAction(std::string_view type) {
  // The built-in types are all distinct, so the first match is the one the registry keeps.
  for (ActionList list : actionLists) {
    for (const ActionDefinition& definition : list()) {
      if (text::canonicallyEqual(definition.descriptor.type, type)) return &definition;
    }
  }
  return nullptr;
}

}  // namespace brindlet::Builtins
