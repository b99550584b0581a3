/*
 * Works out the default manifest locations from the application's directories and the path of the
 * running executable.
 */
#include <system_error>

#include "base/app_info.h"
#include "plugin_host/plugin_host.h"

namespace brindlet {

namespace fs = std::filesystem;

PluginHost::Places PluginHost::Places::standard(std::vector<fs::path> extraApplicationFolders) {
  Places places{.directory = AppInfo::pluginsDirectory(),
                .applicationFolders = std::move(extraApplicationFolders)};
  // The order of the data directories is kept, as it becomes the folders' order of importance.
  for (const fs::path& data : AppInfo::dataDirectories()) {
    places.appManifestFolders.push_back(data / "brindlet" / "plugin-apps");
  }
  // The executable lives in <prefix>/bin (or the build's app/ folder).
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // When the link can't be read, ownBundle and builtInDirectory stay empty.
  if (!error) {
    // Drops the file name, then its folder: /usr/bin/brindlet gives /usr.
    const fs::path prefix = executable.parent_path().parent_path();
    places.ownBundle = prefix;
    places.builtInDirectory = prefix / "share" / "brindlet" / "plugins";
  }
  return places;
}

}  // namespace brindlet
