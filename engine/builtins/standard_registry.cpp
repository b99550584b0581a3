#include "builtins/standard_registry.h"

#include <span>

#include "builtins/builtins.h"
#include "builtins/flow_and_variable_steps.h"
#include "builtins/triggers/triggers.h"
#include "text/text.h"

namespace brindlet::Builtins {

namespace {

using ActionList = const std::vector<ActionDefinition>& (*)();
// The action lists, each built when it is first asked for: those of the engine's own steps, whose
// making builds the engine's table of every step it carries out, and the others. The catalogue
// registers them in this order.
constexpr ActionList ownStepLists[] = {&flow, &variables};
constexpr ActionList otherLists[] = {&values, &scripts, &filesAndWeb};
using Lists = std::span<const ActionList>;

}  // namespace

Registry standardRegistry() {
  Registry registry;
  for (Lists lists : {Lists(ownStepLists), Lists(otherLists)}) {
    for (ActionList list : lists) {
      for (const ActionDefinition& definition : list()) registry.add(definition);
    }
  }
  for (const TriggerDefinition& definition : triggers()) registry.add(definition);
  registry.add(variableCondition());
  return registry;
}

const ActionDefinition* standardAction(std::string_view type) {
  // The built-in types are all distinct, so any match is the one the registry keeps. The engine's
  // own steps are looked through last: a one-shot command runs one of the others, and then builds
  // none of them.
  for (Lists lists : {Lists(otherLists), Lists(ownStepLists)}) {
    for (ActionList list : lists) {
      for (const ActionDefinition& definition : list()) {
        if (text::canonicallyEqual(definition.descriptor.type, type)) return &definition;
      }
    }
  }
  return nullptr;
}

}  // namespace brindlet::Builtins
