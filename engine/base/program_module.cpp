/*
 * Finds an entry point by name, loading the shared library that holds it when needed. entry first
 * searches what is already linked in, then asks path for the module, which resolves the running
 * executable and lets locate choose the folder. Failures in entry end in one sentence that carries
 * the reason.
 */
#include "base/program_module.h"

#include <dlfcn.h>

#include <system_error>

#include "base/brindlet_error.h"

#ifndef BRINDLET_INSTALLED_MODULES
#error "BRINDLET_INSTALLED_MODULES names the installed module folder, relative to the program's folder"
#endif

namespace brindlet::ProgramModule {

std::filesystem::path locate(const std::filesystem::path& executable, const std::string& file) {
  const std::filesystem::path folder = executable.parent_path();
  std::filesystem::path installed = (folder / BRINDLET_INSTALLED_MODULES / file).lexically_normal();
  std::error_code error;
  // An error while looking counts as absent and falls through to the executable's folder.
  if (std::filesystem::is_regular_file(installed, error)) return installed;
  return folder / file;
}

std::filesystem::path path(const std::string& file) {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return locate(executable, file);
}

void* entry(const std::string& file, const std::string& entry, const std::string& name) {
  if (void* linked = dlsym(RTLD_DEFAULT, entry.c_str())) return linked;
  const auto notLoaded = [&name](const std::string& reason) {
    return BrindletError::message("The " + name + " couldn't be loaded: " + reason);
  };
  const std::filesystem::path module = path(file);
  if (module.empty()) throw notLoaded("the program's own folder is unknown");
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call. The handle is never
  // closed, so the returned address stays valid.
  void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (loaded == nullptr) throw notLoaded(dlerror());
  void* found = dlsym(loaded, entry.c_str());
  if (found == nullptr) throw notLoaded(dlerror());
  return found;
}

}  // namespace brindlet::ProgramModule
