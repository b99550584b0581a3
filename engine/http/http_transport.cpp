/*
 * Looks up the module's exported function by name and owns what it returns; the unchecked cast
 * must match its declaration.
 */
#include "http/http_transport.h"

#include "base/program_module.h"

namespace brindlet {

std::unique_ptr<HttpTransport> loadHttpTransport() {
  using Entry = HttpTransport* (*)();
  const auto make = reinterpret_cast<Entry>(
      ProgramModule::entry("libbrindlet-curl-http.so", "brindlet_http_transport", "web module"));
  return std::unique_ptr<HttpTransport>(make());
}

}  // namespace brindlet
