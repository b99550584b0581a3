// The installed plugins join the catalogue of the editor and the engine.
#include "core/application/app_model_kept.h"
#include "actions/installed_plugins.h"

namespace brindlet {

void AppModel::Kept::installedPlugins(AppModel& model, std::vector<PluginHost::Installed> plugins,
                                      std::vector<std::string> problems) {
  Registry registry = model.services_.registry();
  for (const auto& plugin : plugins) {
    SystemItems::addInstalledPlugin(registry, plugin, model.services_.plugins->transport());
  }
  model.registry_ = registry;
  Q_EMIT model.registryChanged();
  model.plugins_.show(std::move(plugins), std::move(problems));
  model.spawn("hand the catalogue to the engine", [](std::shared_ptr<Engine> engine, Registry registry) -> asio::awaitable<void> {
    co_await engine->setRegistry(std::move(registry));
  }(model.services_.engine.engine, std::move(registry)));
}

}  // namespace brindlet
