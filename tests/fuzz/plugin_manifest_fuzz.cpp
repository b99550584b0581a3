// Plugin manifests and links from outside: a manifest loads or fails with its problems, and a
// loaded one becomes catalogue items; a link gives an event, a run request or nothing.
#include <string_view>

#include "catalogue/registry.h"
#include "plugins/plugin_catalogue.h"
#include "plugins/plugin_manifest.h"
#include "plugins/plugin_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PluginProtocol::eventMessage(bytes);
  PluginProtocol::runRequest(bytes);
  PluginEventMessage::decode(bytes);
  PluginRequest::decode(bytes);
  PluginResponse::decode(bytes);
  try {
    const PluginManifest manifest = PluginManifest::load(bytes);
    Registry registry;
    addPlugin(registry, manifest, nullptr);
  } catch (const PluginManifest::Invalid&) {
  }
  return 0;
}
