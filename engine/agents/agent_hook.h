#pragma once
// What a coding agent's hook call means: Claude Code's hook payload and Codex's notify payload
// become an event of the built-in plugins "claude-code" and "codex" ("needsYou" when the agent
// waits for the person, "finished" when it ends a turn). Payloads that need no attention give
// no event. Pure computation.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/value.h"
#include "plugins/plugin_protocol.h"

namespace brindlet::AgentHook {

// The agent names the agent-hook command accepts, in order.
const std::vector<std::string_view>& agents();
// Claude Code's notification types that mean the agent needs the person.
const std::vector<std::string_view>& claudeAttentionKinds();

// Where the hook ran: its working folder and the app the agent runs in (empty when unknown).
struct Context {
  std::string folder{};
  std::string app{};
  std::string appBundleID{};
};

// The event for the agent's payload, with the payload keys "message" (at most 600 characters),
// "kind", "folder", "project", "app", "appBundleID" and "session"; nothing for an agent or a
// payload that calls for no event.
std::optional<PluginEventMessage> message(std::string_view agent, const Value::Dict& data,
                                          const Context& context);

}  // namespace brindlet::AgentHook
