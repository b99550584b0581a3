#pragma once
// The catalogue the program ships: the built-in and system actions, triggers and conditions,
// and the program's own plugins.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "actions/installed_plugins.h"
#include "actions/system_items.h"

namespace brindlet::testing {

inline Registry shippedCatalogue() {
  Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  const auto folder = std::filesystem::path(BRINDLET_FIXTURES).parent_path().parent_path() / "app" / "builtin-plugins";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream file(entry.path());
    PluginManifest manifest = PluginManifest::load(std::string(std::istreambuf_iterator<char>(file), {}));
    SystemItems::addInstalledPlugin(registry, {std::move(manifest), PluginHost::Installed::Source::builtIn}, nullptr);
  }
  return registry;
}

}  // namespace brindlet::testing
