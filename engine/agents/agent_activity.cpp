/*
 * Keeps the list of agent sessions that wait for the person, fed by trigger events. note is the
 * way in: it splits the event type, records when the agent was heard, removes the session's
 * earlier entry and adds a new one only if the agent needs attention. attended, dismiss and expire
 * only remove entries. The time is passed in by the caller, so expiry happens when expire is
 * called and not by itself.
 */
#include "agents/agent_activity.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "model/json.h"
#include "base/brindlet_error.h"

namespace brindlet {
namespace {

constexpr std::string_view testMessage = "This is a test from Brindlet.";

// The agent and the event of an agent's trigger type ("plugin:claude-code.needsYou").
std::optional<std::pair<std::string, std::string>> parts(std::string_view type) {
  constexpr std::string_view prefix = "plugin:";
  if (!type.starts_with(prefix)) return std::nullopt;
  type.remove_prefix(prefix.size());
  // Splits at the first point: "plugin:codex.needsYou" gives "codex" and "needsYou", while
  // "plugin:codex.a.b" would give the event "a.b".
  const std::size_t point = type.find('.');
  if (point == std::string_view::npos) return std::nullopt;
  const std::string_view agent = type.substr(0, point);
  const std::string_view event = type.substr(point + 1);
  if (agent.empty() || event.empty()) return std::nullopt;
  // Other plugins share the prefix, so unknown names are refused here; note then returns false and
  // changes nothing.
  if (agent != "claude-code" && agent != "codex") return std::nullopt;
  return std::make_pair(std::string(agent), std::string(event));
}

}  // namespace

std::string AgentActivity::name(std::string_view agent) {
  if (agent == "claude-code") return "Claude";
  if (agent == "codex") return "Codex";
  return std::string(agent);
}

std::string AgentActivity::Session::title() const {
  return project.empty() ? agentName() + " needs you" : agentName() + " needs you in " + project;
}

bool AgentActivity::note(std::string_view type, const Value::Dict& payload, Timestamp at) {
  const auto agentAndEvent = parts(type);
  if (!agentAndEvent) return false;
  const auto& [agent, event] = *agentAndEvent;
  // Recorded before the test session is singled out, so a test report also counts as hearing from
  // the agent.
  lastHeard.insert_or_assign(agent, at);

  const std::string session = entryText(payload, "session");
  // Without a session the folder identifies the entry: agent "codex" in "/src/app" becomes
  // "codex:/src/app". Two such sessions in one folder therefore share an entry.
  const std::string id = agent + ":" + (session.empty() ? entryText(payload, "folder") : session);
  // Removing first keeps each id in the list at most once and moves a repeated request to the end
  // with its new time. For an event other than needsYou, the removal is the whole effect on the
  // list.
  dismiss(id);
  if (event != "needsYou" || session == testSession) return true;
  waiting.push_back(Session{.id = id,
                            .agent = agent,
                            .project = entryText(payload, "project"),
                            .folder = entryText(payload, "folder"),
                            .app = entryText(payload, "app"),
                            .appBundleID = entryText(payload, "appBundleID"),
                            .message = entryText(payload, "message"),
                            .since = at});
  return true;
}

void AgentActivity::attended(std::string_view appBundleID) {
  // Sessions whose app is unknown have an empty appBundleID; without this check an empty argument
  // would remove them all.
  if (appBundleID.empty()) return;
  std::erase_if(waiting, [&](const Session& s) { return s.appBundleID == appBundleID; });
}

void AgentActivity::dismiss(std::string_view sessionID) {
  std::erase_if(waiting, [&](const Session& s) { return s.id == sessionID; });
}

void AgentActivity::expire(Timestamp now) {
  // The limit itself is still allowed: a session from second 1000 stays at 2800 and goes after it.
  std::erase_if(waiting, [&](const Session& s) { return now - s.since > stale; });
}

std::string AgentActivity::testHookInput(std::string_view agent, std::string_view folder) {
  const std::string cwd(folder);
  // Both samples are shaped so that AgentHook::message reads them as needsYou: an approval type
  // for Codex, an idle_prompt notification for Claude Code. The test session in them makes note
  // stop before adding an entry.
  const Value sample =
      agent == "codex"
          ? Value::dict({{"type", "approval-requested"},
                         {"last-assistant-message", testMessage},
                         {"thread-id", testSession},
                         {"cwd", cwd}})
          : Value::dict({{"hook_event_name", "Notification"},
                         {"notification_type", "idle_prompt"},
                         {"message", testMessage},
                         {"session_id", testSession},
                         {"cwd", cwd}});
  try {
    // A sample that can't be written as JSON yields an empty string instead of an exception.
    return json::write(sample);
  } catch (const BrindletError&) {
    return {};
  }
}

}  // namespace brindlet
