#include "actions/installed_plugins.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_catalogue.h"

namespace brindlet::SystemItems {
namespace {

// A built-in plugin's action that is one of the program's steps, with the settings it fixes
// beside the action's own.
struct OwnAction {
  std::string_view key;
  std::string_view stepType;
  Value::Dict fixed;
};

const std::vector<OwnAction>& ownActions() {
  static const std::vector<OwnAction> table = {
      {"focus", "openApp", {{"activate", Value(true)}}},
  };
  return table;
}

// The step's operation in place of the transport, when the action is one of the program's own.
void carryOutHere(ActionDefinition& definition, const PluginManifest::Action& action,
                  const Registry& registry) {
  if (action.command || action.open || action.applescript) return;
  const auto own = std::find_if(ownActions().begin(), ownActions().end(),
                                [&](const OwnAction& row) { return row.key == action.key; });
  if (own == ownActions().end()) return;
  const ActionDefinition* step = registry.action(own->stepType);
  if (step == nullptr || !step->run) return;
  std::vector<std::string> keys;
  for (const PluginManifest::Param& param : action.params) keys.push_back(param.key);
  definition.run = [run = step->run, specs = step->descriptor.params, keys = std::move(keys),
                    fixed = own->fixed](Params settings, ActionContext context) {
    // As for any plugin action, only the settings it declares are handed on.
    Value::Dict values;
    for (const std::string& key : keys) values.insert_or_assign(key, settings.value(key));
    for (const auto& [key, value] : fixed) values.insert_or_assign(key, value);
    return run(Params(std::move(values), specs), std::move(context));
  };
}

}  // namespace

void addInstalledPlugin(Registry& registry, const PluginHost::Installed& plugin,
                        PluginTransport transport) {
  for (TriggerDefinition& trigger : triggerDefinitions(plugin.manifest)) {
    registry.add(std::move(trigger));
  }
  std::vector<ActionDefinition> definitions = actionDefinitions(plugin.manifest, std::move(transport));
  for (std::size_t at = 0; at < definitions.size(); ++at) {
    if (plugin.source == PluginHost::Installed::Source::builtIn) {
      carryOutHere(definitions[at], plugin.manifest.actions[at], registry);
    }
    registry.add(std::move(definitions[at]));
  }
}

}  // namespace brindlet::SystemItems
