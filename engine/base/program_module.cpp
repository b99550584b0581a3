#include "base/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "base/brindlet_error.h"

namespace brindlet::ProgramModule {

void* entry(const std::string& file, const std::string& entry, const std::string& name) {
  if (void* linked = dlsym(RTLD_DEFAULT, entry.c_str())) return linked;
  const auto notLoaded = [&name](const std::string& reason) {
    return BrindletError::message("The " + name + " couldn't be loaded: " + reason);
  };
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw notLoaded("the program's own folder is unknown");
  const std::string path = (executable.parent_path() / file).string();
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw notLoaded(dlerror());
  void* found = dlsym(module, entry.c_str());
  if (found == nullptr) throw notLoaded(dlerror());
  return found;
}

}  // namespace brindlet::ProgramModule
