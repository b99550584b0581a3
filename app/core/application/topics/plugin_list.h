#pragma once
// The installed plugins as the plugin host last reported them, with the manifests it couldn't
// read, and the host's operations the Plugins page starts. The catalogue that the plugins join
// is the application object's. Every property has its own change signal.
//
// It lives on the main thread, beside the application object that owns it; the operations run
// on the plugin host and their results come back through the owner (show).
#include <QObject>

#include <asio/any_io_executor.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/application/feeds/macro_source.h"
#include "plugin_host/plugin_host.h"

namespace brindlet {

class PluginList final : public QObject {
  Q_OBJECT

 public:
  // `macros` is read as it is at each call; without a `host` the operations do nothing.
  PluginList(asio::any_io_executor mainThread, std::shared_ptr<PluginHost> host, const MacroSource& macros,
             QObject* parent = nullptr);

  const std::vector<PluginHost::Installed>& installed() const { return installed_; }
  const std::vector<std::string>& problems() const { return problems_; }
  // What the host reports: each list is published when it changed.
  void show(std::vector<PluginHost::Installed> installed, std::vector<std::string> problems);

  // The plugin host's operations, started at once; results reach `installed` and `problems`.
  void reload();
  void remove(std::string id);
  // Whether the plugin's app runs, handed to `answer` on the main thread (nothing when the
  // manifest names no app).
  void askIfRunning(PluginManifest manifest, std::function<void(std::optional<bool>)> answer);
  // The folder of manifest files; empty without a plugin host.
  std::filesystem::path folder() const;
  // The macros (switched on or not) with a trigger or a step, at any depth, of the plugin.
  std::vector<Macro> macrosUsing(std::string_view pluginID) const;

 Q_SIGNALS:
  void installedChanged();
  void problemsChanged();

 private:
  asio::any_io_executor main_;
  std::shared_ptr<PluginHost> host_;
  const MacroSource& macros_;
  std::vector<PluginHost::Installed> installed_;
  std::vector<std::string> problems_;
};

}  // namespace brindlet
