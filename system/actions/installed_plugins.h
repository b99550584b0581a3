#pragma once
// The installed plugins as catalogue items. The program's own plugins (those of its built-in
// folder) have no app of their own to hand their actions to: such an action is one of the
// program's steps, carried out by that step's own operation.
#include "catalogue/registry.h"
#include "plugin_host/plugin_host.h"

namespace brindlet::SystemItems {

// Adds the plugin's triggers, then its actions; a type registered before is replaced. The
// actions of a built-in plugin that the program carries out itself run as the registry's step
// they stand for (which must be registered already); the others go through the transport.
void addInstalledPlugin(Registry& registry, const PluginHost::Installed& plugin,
                        PluginTransport transport);

}  // namespace brindlet::SystemItems
