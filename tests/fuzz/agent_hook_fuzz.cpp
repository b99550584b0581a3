// Coding agents' hook payloads: the first line names the agent, the rest is its JSON payload;
// every payload gives an event or nothing.
#include "agents/agent_hook.h"
#include "base/brindlet_error.h"
#include "fuzz_input.h"
#include "model/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const auto parts = fuzz::fields(data, size, 2);
  Value payload;
  try {
    payload = json::parse(parts[1]);
  } catch (const BrindletError&) {
    return 0;
  }
  if (!payload.isDict()) return 0;
  AgentHook::message(parts[0], *payload.dictPayload(), {.folder = "/home/pat/shop", .app = "Code"});
  return 0;
}
