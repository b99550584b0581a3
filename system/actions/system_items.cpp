/*
 * Joins the definitions of the separate groups into lists and fills a registry with them, after
 * the built-in ones. The single lookup in action goes through the built-in actions and then the
 * same three lists of actions that withSystem adds, so a further list of actions has to be put in
 * both places to be found either way.
 */
#include "actions/system_items.h"

#include "actions/system_groups.h"
#include "builtins/standard_registry.h"

namespace brindlet::SystemItems {

// The catalogue's order is the groups' own, one group after another.
std::vector<ActionDefinition> actions(std::shared_ptr<const SystemServices> services) {
  std::vector<ActionDefinition> all;
  for (auto group : {appActions, interactionActions, settingsActions}) {
    // Each group gets its own shared pointer to the one set of services; the definitions are moved
    // out of the list the group returns, which lives until the inner loop ends.
    for (ActionDefinition& definition : group(services)) all.push_back(std::move(definition));
  }
  return all;
}

std::vector<ConditionDefinition> conditions(std::shared_ptr<const SystemServices> services) {
  return systemConditions(std::move(services));
}

Registry withSystem(std::shared_ptr<const SystemServices> services) {
  Registry registry = Builtins::standardRegistry();
  for (ActionDefinition& definition : actions(services)) registry.add(std::move(definition));
  for (ActionDefinition& definition : calendarActions(services)) registry.add(std::move(definition));
  for (ActionDefinition& definition : accessibilityActions(services)) registry.add(std::move(definition));
  for (ConditionDefinition& definition : conditions(services)) registry.add(std::move(definition));
  return registry;
}

std::optional<ActionDefinition> action(std::string_view type, const ServicesSource& source) {
  if (const ActionDefinition* standard = Builtins::standardAction(type)) return *standard;
  const std::shared_ptr<const SystemServices> services = source();
  // An initializer list holds const elements, so each list is copied into `list`; that makes its
  // definitions ours to move out below.
  for (std::vector<ActionDefinition> list : {actions(services), calendarActions(services), accessibilityActions(services)}) {
    for (ActionDefinition& definition : list) {
      if (definition.descriptor.type == type) return std::move(definition);
    }
  }
  return std::nullopt;
}

}  // namespace brindlet::SystemItems
