// The installed plugins join the catalogue of the editor and the engine.
#include "core/application/app_model.h"
#include "actions/installed_plugins.h"

namespace brindlet {

void AppModel::installedPlugins(std::vector<PluginHost::Installed> plugins, std::vector<std::string> problems) {
  // Only a new problem (an announcement turned away): the catalogue stays as it is.
  if (plugins == plugins_.installed()) {
    plugins_.show(std::move(plugins), std::move(problems));
    return;
  }
  Registry registry = services_.registry();
  for (const auto& plugin : plugins) {
    SystemItems::addInstalledPlugin(registry, plugin, services_.plugins->transport());
  }
  registry_ = registry;
  Q_EMIT registryChanged();
  plugins_.show(std::move(plugins), std::move(problems));
  spawnOnServices("hand the catalogue to the engine", [](std::shared_ptr<Engine> engine, Registry registry) -> asio::awaitable<void> {
    co_await engine->setRegistry(std::move(registry));
  }(services_.engine.engine, std::move(registry)));
}

}  // namespace brindlet
