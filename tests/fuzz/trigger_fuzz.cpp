// Trigger payloads from outside (files, plugins, payments) against trigger settings: every
// match rule answers, never crashes. The first line is the trigger type, the second its
// settings as a JSON object, the rest the event's payload as a JSON object.
#include "base/brindlet_error.h"
#include "builtins/standard_registry.h"
#include "fuzz_input.h"
#include "model/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  static const Registry registry = Builtins::standardRegistry();
  const auto parts = fuzz::fields(data, size, 3);
  Value settings;
  Value payload;
  try {
    settings = json::parse(parts[1]);
    payload = json::parse(parts[2]);
  } catch (const BrindletError&) {
    return 0;
  }
  if (!settings.isDict() || !payload.isDict()) return 0;
  TriggerConfig config;
  config.type = std::string(parts[0]);
  config.params = *settings.dictPayload();
  for (const TriggerDefinition& trigger : registry.triggers()) {
    if (trigger.matches && (config.type.empty() || trigger.descriptor.type == config.type)) {
      trigger.matches(config, *payload.dictPayload());
    }
  }
  return 0;
}
