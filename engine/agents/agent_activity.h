#pragma once
// The application's memory of coding-agent sessions waiting for the person, and of when each
// agent was last heard from. A plain value kept by the application object; the waiting list
// lives in memory only, lastHeard is saved in the user defaults by the owner.
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "model/value.h"

namespace brindlet {

struct AgentActivity {
  struct Session {
    std::string id{};  // agent id, ":", then the session (or, lacking one, the folder)
    std::string agent{};
    std::string project{};
    std::string folder{};
    std::string app{};
    std::string appBundleID{};
    std::string message{};
    Timestamp since{};

    std::string agentName() const { return AgentActivity::name(agent); }
    // "Claude needs you in <project>", or "Claude needs you" without a project.
    std::string title() const;
    friend bool operator==(const Session&, const Session&) = default;
  };

  // How long a session may wait before it is dropped.
  static constexpr std::chrono::seconds stale{1800};
  // The session of the Test button's sample reports: it never waits.
  static constexpr std::string_view testSession = "brindlet-test";
  // The user-defaults key of lastHeard (agent id to seconds since 1970).
  static constexpr std::string_view lastHeardKey = "AgentsLastHeard";

  std::vector<Session> waiting;  // oldest first
  std::map<std::string, Timestamp> lastHeard;

  AgentActivity() = default;
  explicit AgentActivity(std::map<std::string, Timestamp> heard) : lastHeard(std::move(heard)) {}

  // "Claude" for "claude-code", "Codex" for "codex", any other id as it is.
  static std::string name(std::string_view agent);

  // Takes in a trigger event; true when it was an agent's event.
  bool note(std::string_view type, const Value::Dict& payload, Timestamp at);
  // The person came back to this app: its sessions are attended to.
  void attended(std::string_view appBundleID);
  void dismiss(std::string_view sessionID);
  // Drops the sessions that have waited longer than stale.
  void expire(Timestamp now);

  // A sample hook report for "codex" or (any other name) Claude Code, run in folder.
  static std::string testHookInput(std::string_view agent, std::string_view folder);

  friend bool operator==(const AgentActivity&, const AgentActivity&) = default;
};

}  // namespace brindlet
