#include "actions/system_items.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "actions/system_groups.h"
#include "builtins/standard_registry.h"

namespace brindlet::SystemItems {

namespace {

// Catalogue order mixes the groups.
constexpr std::array<std::string_view, 20> actionOrder = {
    "openApp",      "quitApp",  "frontmostApp", "openURL",      "composePost", "openFile",   "convertImage",
    "notification", "alert",    "askForText",   "setClipboard", "getClipboard", "systemInfo", "speak",
    "playSound",    "setVolume", "music",       "appearance",   "sleep",        "keepAwake"};

}  // namespace

std::vector<ActionDefinition> actions(std::shared_ptr<const SystemServices> services) {
  std::vector<ActionDefinition> all;
  for (auto group : {appActions, interactionActions, settingsActions}) {
    for (ActionDefinition& definition : group(services)) all.push_back(std::move(definition));
  }
  std::vector<ActionDefinition> ordered;
  ordered.reserve(all.size());
  for (std::string_view type : actionOrder) {
    auto found = std::find_if(all.begin(), all.end(),
                              [type](const ActionDefinition& d) { return d.descriptor.type == type; });
    if (found != all.end()) ordered.push_back(std::move(*found));
  }
  return ordered;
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
  for (std::vector<ActionDefinition> list : {actions(services), calendarActions(services), accessibilityActions(services)}) {
    for (ActionDefinition& definition : list) {
      if (definition.descriptor.type == type) return std::move(definition);
    }
  }
  return std::nullopt;
}

}  // namespace brindlet::SystemItems
