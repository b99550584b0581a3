#pragma once
// A plugin's manifest as catalogue items: a trigger type per event, an action type per action.
// A plugin trigger matches every event of its type; a plugin action runs what the manifest
// gives here (a command or a link) or hands the action to the transport, which carries it to
// the plugin's app.
#include <asio/awaitable.hpp>
#include <functional>
#include <vector>

#include "async/cancellation.h"
#include "catalogue/definition.h"
#include "catalogue/registry.h"
#include "plugins/plugin_manifest.h"

namespace brindlet {

// Carries an action to the plugin's app and gives the outputs of its answer, or throws the
// answer's error. Callable from any task; the token is the run's cancellation.
using PluginTransport = std::function<asio::awaitable<Value::Dict>(
    PluginManifest, PluginManifest::Action, Value::Dict params, CancellationToken)>;

// The setting a manifest parameter becomes; its kind by name (case matters), unknown names
// as text.
ParamSpec paramSpec(const PluginManifest::Param& param);

std::vector<TriggerDefinition> triggerDefinitions(const PluginManifest& manifest);
std::vector<ActionDefinition> actionDefinitions(const PluginManifest& manifest,
                                                PluginTransport transport);

// Adds the triggers, then the actions; a type registered before is replaced.
void addPlugin(Registry& registry, const PluginManifest& manifest, PluginTransport transport);

}  // namespace brindlet
