/*
 * Builds the set of services from the running process's own surroundings: where its executable
 * lies and what its environment holds. Services not named in the initializer keep their defaults.
 */
#include "root/system_services.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/app_info.h"
#include "images/image_conversion.h"
#include "linux/proc_running_apps.h"

namespace brindlet::Composition {

namespace {

// The executable lives in <prefix>/bin (or the build's app/ folder).
std::filesystem::path bundledSoundsFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // An unreadable link gives an empty path.
  if (error) return {};
  // The first parent drops the file name, the second its folder: /usr/bin/app gives
  // /usr/share/brindlet/Sounds.
  return executable.parent_path().parent_path() / "share" / "brindlet" / "Sounds";
}

}  // namespace

std::shared_ptr<const SystemServices> linuxSystemServices() {
  const char* display = std::getenv("DISPLAY");
  // A DISPLAY that is set but empty counts as no display.
  return std::make_shared<const SystemServices>(SystemServices{
      .apps = std::make_shared<ProcRunningApps>(),
      .images = moduleImageConverter(),
      .bundledSounds = bundledSoundsFolder(),
      .dataDirectories = AppInfo::dataDirectories(),
      .hasDisplay = display != nullptr && *display != '\0',
  });
}

}  // namespace brindlet::Composition
