// Coding agents' hook payloads turned into plugin events.
#include <gtest/gtest.h>

#include <set>

#include "agents/agent_activity.h"
#include "agents/agent_hook.h"
#include "engine/stores/store_test_support.h"
#include "model/json.h"
#include "plugins/plugin_manifest.h"

namespace brindlet {
namespace {

// Stands for the surroundings the hook was called in. The app fields of each expected payload come
// from here, and the folder is used when the payload names none.
const AgentHook::Context context{.folder = "/home/pat/elsewhere", .app = "Terminal", .appBundleID = "org.gnome.Terminal"};

// The fixture must hold a JSON object, because the result is dereferenced without a check.
// Returning by value copies the dictionary out before the parsed document is destroyed.
Value::Dict payloadFixture(const std::string& name) {
  return *json::parse(testing::readText(std::filesystem::path(BRINDLET_FIXTURES) / "agents/hooks" / name))
              .dictPayload();
}

// The app and appBundleID values are fixed because they come from the context above and not from
// the agent's own data.
Value::Dict expectedPayload(std::string message, std::string kind, std::string folder,
                            std::string project, std::string session) {
  return {{"message", message}, {"kind", kind},   {"folder", folder},       {"project", project},
          {"app", "Terminal"},  {"session", session}, {"appBundleID", "org.gnome.Terminal"}};
}

TEST(AgentHook, HookPayloadFixturesBecomeTheirEvents) {
  struct Case {
    std::string agent;
    std::string fixture;
    std::optional<PluginEventMessage> message;
  };
  // A case without a message means the hook call is ignored. The project is the last part of the
  // folder even when the folder ends in a slash: "/home/pat/shop/" is passed on unchanged and
  // still gives "shop". The last two cases show that the agent's name is matched with its case and
  // that an unknown agent produces nothing.
  const std::vector<Case> cases = {
      {"claude", "claude-notification-permission.json",
       PluginEventMessage{"claude-code", "needsYou",
                          expectedPayload("Claude needs your permission to use Bash", "permission_prompt",
                                          "/home/pat/shop/", "shop", "5f1c2a9e-claude-session")}},
      {"claude", "claude-notification-other.json", std::nullopt},
      {"claude", "claude-stop.json",
       PluginEventMessage{"claude-code", "finished",
                          expectedPayload("I renamed the checkout handler and the tests pass.", "stop",
                                          "/home/pat/shop", "shop", "5f1c2a9e-claude-session")}},
      {"claude", "claude-tool.json", std::nullopt},
      {"codex", "codex-turn-complete.json",
       PluginEventMessage{"codex", "finished",
                          expectedPayload("Fixed: the session cookie is now renewed.", "agent-turn-complete",
                                          "/srv/api", "api", "019a-thread")}},
      {"codex", "codex-approval.json",
       PluginEventMessage{"codex", "needsYou",
                          expectedPayload("May I push the branch?", "approval-requested", "/srv/api", "api",
                                          "13")}},
      {"codex", "codex-other.json", std::nullopt},
      {"Claude", "claude-stop.json", std::nullopt},
      {"gemini", "claude-stop.json", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AgentHook::message(c.agent, payloadFixture(c.fixture), context), c.message)
        << c.agent << " " << c.fixture;
  }
}

TEST(AgentHook, MissingFieldsReadAsEmptyAndTheFolderFallsBack) {
  const auto claude = [](Value::Dict data) { return AgentHook::message("claude", data, context); };
  EXPECT_EQ(claude({}), std::nullopt);
  EXPECT_EQ(claude({{"message", "x"}}), std::nullopt) << "no hook event name";
  // The event name alone is enough for a Notification; a missing message, type or session becomes
  // an empty string. The folder comes from the context, and the project follows from it:
  // "/home/pat/elsewhere" gives "elsewhere".
  EXPECT_EQ(claude({{"hook_event_name", "Notification"}}),
            (PluginEventMessage{"claude-code", "needsYou",
                                expectedPayload("", "", "/home/pat/elsewhere", "elsewhere", "")}));
  // An empty cwd counts as a missing one.
  EXPECT_EQ(claude({{"hook_event_name", "Stop"}, {"cwd", ""}})->payload->at("folder"),
            Value("/home/pat/elsewhere"));

  const auto codex = [](Value::Dict data) { return AgentHook::message("codex", data, context); };
  EXPECT_EQ(codex({{"last-assistant-message", "x"}}), std::nullopt) << "no type";
  EXPECT_EQ(codex({{"type", "exec-Approval"}}), std::nullopt) << "the word is matched with its case";
  // When both ids are present, the thread's is used, so that later turns of one conversation share
  // a session.
  EXPECT_EQ(codex({{"type", "agent-turn-complete"}, {"thread-id", "t"}, {"turn-id", "u"}})
                ->payload->at("session"),
            Value("t"));
}

// The limit is on the original text, and the ellipsis comes on top of it: 601 letters become 600
// and the mark, while exactly 600 pass through untouched.
TEST(AgentHook, MessagesAreCutAfterSixHundredCharacters) {
  const std::string long601(601, 'a');
  const auto text = [](const std::string& message) {
    return AgentHook::message("claude", {{"hook_event_name", "Stop"}, {"last_assistant_message", message}},
                              context)
        ->payload->at("message");
  };
  EXPECT_EQ(text(long601), Value(std::string(600, 'a') + "\u2026"));
  EXPECT_EQ(text(std::string(600, 'a')), Value(std::string(600, 'a')));
}

TEST(AgentHook, TheSettingsTestReportsBecomeNeedsYouOfTheTestSession) {
  // The first name is the one given to the hook, the second the plugin it reports as. They differ
  // for claude, so mixing them up would show there.
  for (const auto& [agent, plugin] : {std::pair{"claude", "claude-code"}, std::pair{"codex", "codex"}}) {
    const Value::Dict sample = *json::parse(AgentActivity::testHookInput(agent, "/home/pat")).dictPayload();
    const std::optional<PluginEventMessage> message = AgentHook::message(agent, sample, context);
    ASSERT_TRUE(message) << agent;
    EXPECT_EQ(message->plugin, plugin);
    EXPECT_EQ(message->event, "needsYou");
    EXPECT_EQ(message->payload->at("session"), Value(AgentActivity::testSession));

    AgentActivity activity;
    // Follows the whole path of a test report: sample input, hook message, trigger type, activity.
    // The type built here must be one that note accepts, and the session must be recognised as the
    // test's, or an entry would be left waiting.
    EXPECT_TRUE(activity.note(PluginProtocol::triggerType(message->plugin, message->event),
                              *message->payload, Timestamp()));
    EXPECT_TRUE(activity.waiting.empty());
    EXPECT_TRUE(activity.lastHeard.contains(plugin));
  }
}

TEST(AgentHook, TheBuiltInPluginsDeclareBothEventsWithEveryPayloadKey) {
  // One message serves as the sample for both plugins and both events, which relies on the payload
  // having the same keys for each of them. Only its keys are compared, not its values.
  const PluginEventMessage sample =
      *AgentHook::message("claude", {{"hook_event_name", "Stop"}}, context);
  for (std::string id : {"claude-code", "codex"}) {
    // Reads the manifests from the build directory, so they have to be in place there before this
    // test runs.
    const PluginManifest manifest = PluginManifest::load(
        testing::readText(std::filesystem::path(BRINDLET_BINARY_DIR) / "share/brindlet/plugins" / (id + ".json")));
    EXPECT_EQ(manifest.id, id);
    std::vector<std::string> events;
    for (const PluginManifest::Event& event : manifest.events) {
      events.push_back(event.key);
      std::set<std::string> keys;
      for (const PluginManifest::Output& output : event.outputs) keys.insert(output.key);
      std::set<std::string> sent;
      for (const auto& [key, value] : *sample.payload) sent.insert(key);
      // Equal sets check both directions: a key that is sent but not declared fails, and so does
      // one that is declared but never sent.
      EXPECT_EQ(keys, sent) << id << " " << event.key;
    }
    // A vector, unlike the sets above, also fixes the order in which the events are declared.
    EXPECT_EQ(events, (std::vector<std::string>{"needsYou", "finished"})) << id;
  }
}

}  // namespace
}  // namespace brindlet
