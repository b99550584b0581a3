#include "http/http_transport.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/brindlet_error.h"

namespace brindlet {

namespace {

using Entry = HttpTransport* (*)();
constexpr const char* moduleFile = "libbrindlet-curl-http.so";
constexpr const char* entryName = "brindlet_http_transport";

BrindletError notLoaded(const std::string& reason) {
  return BrindletError::message("The web module couldn't be loaded: " + reason);
}

Entry findEntry() {
  if (void* linked = dlsym(RTLD_DEFAULT, entryName)) return reinterpret_cast<Entry>(linked);

  // Only ever the module beside the executable, never one found on the library path.
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw notLoaded("the program's own folder is unknown");
  const std::string path = (executable.parent_path() / moduleFile).string();
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw notLoaded(dlerror());
  void* entry = dlsym(module, entryName);
  if (entry == nullptr) throw notLoaded(dlerror());
  return reinterpret_cast<Entry>(entry);
}

}  // namespace

std::unique_ptr<HttpTransport> loadHttpTransport() {
  return std::unique_ptr<HttpTransport>(findEntry()());
}

}  // namespace brindlet
