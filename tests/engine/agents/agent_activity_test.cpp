// The waiting coding-agent sessions and when each agent was last heard from.
#include <gtest/gtest.h>

#include <chrono>

#include "agents/agent_activity.h"
#include "model/json.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// A fixed time, so that waiting and expiry are worked out from known offsets and not from the
// clock.
const Timestamp noteTime = Timestamp(std::chrono::seconds(1'800'000'000));

Value::Dict payload(std::string session, std::string folder = "/home/p/app", std::string app = "") {
  return {{"session", session}, {"folder", folder}, {"project", "app"}, {"appBundleID", app},
          {"message", "Allow?"}, {"kind", "permission_prompt"}, {"app", ""}};
}

// Each type breaks one part of the expected form: an agent that isn't known, no event after the
// agent, an empty event, no prefix at all, or an empty agent. A refused note returns false and
// must leave the activity equal to a fresh one.
TEST(AgentActivity, OnlyAgentEventsAreNoted) {
  AgentActivity activity;
  for (std::string type : {"plugin:acme.needsYou", "plugin:claude-code", "plugin:claude-code.",
                           "hotkey", "claude-code.needsYou", "plugin:.needsYou"}) {
    EXPECT_FALSE(activity.note(type, payload("s1"), noteTime)) << type;
  }
  EXPECT_EQ(activity, AgentActivity());
}

TEST(AgentActivity, ANeedsYouEventWaitsUntilTheSessionsNextEvent) {
  AgentActivity activity;
  EXPECT_TRUE(activity.note("plugin:claude-code.needsYou", payload("s1"), noteTime));
  EXPECT_TRUE(activity.note("plugin:codex.needsYou", payload("t1"), noteTime + 1s));
  // The same session asks again, so its earlier entry is replaced and not doubled. The new one
  // goes to the end: s1, t1 becomes t1, s1, which is why the check below looks at index 1 and
  // expects the later time.
  EXPECT_TRUE(activity.note("plugin:claude-code.needsYou", payload("s1"), noteTime + 2s));
  ASSERT_EQ(activity.waiting.size(), 2u);
  EXPECT_EQ(activity.waiting[1], (AgentActivity::Session{.id = "claude-code:s1",
                                                         .agent = "claude-code",
                                                         .project = "app",
                                                         .folder = "/home/p/app",
                                                         .app = "",
                                                         .appBundleID = "",
                                                         .message = "Allow?",
                                                         .since = noteTime + 2s}));
  EXPECT_EQ(activity.lastHeard.at("claude-code"), noteTime + 2s);

  // An event other than needsYou takes its session off the list but still counts as hearing from
  // the agent, so lastHeard moves on to 3 s.
  EXPECT_TRUE(activity.note("plugin:claude-code.finished", payload("s1"), noteTime + 3s));
  ASSERT_EQ(activity.waiting.size(), 1u);
  EXPECT_EQ(activity.waiting[0].id, "codex:t1");
  EXPECT_EQ(activity.lastHeard.at("claude-code"), noteTime + 3s);

  // Without a session the folder identifies the entry, and without either the id is just the agent
  // and a colon. Both are added after codex:t1, at index 1 and 2.
  activity.note("plugin:codex.needsYou", payload("", "/srv/x"), noteTime);
  activity.note("plugin:codex.needsYou", {}, noteTime);
  EXPECT_EQ(activity.waiting[1].id, "codex:/srv/x");
  EXPECT_EQ(activity.waiting[2].id, "codex:");
}

TEST(AgentActivity, AttendingDismissingAndExpiring) {
  AgentActivity activity;
  activity.note("plugin:claude-code.needsYou", payload("a", "/x", "org.gnome.Terminal"), noteTime);
  activity.note("plugin:codex.needsYou", payload("b", "/x", "org.gnome.Terminal"), noteTime);
  activity.note("plugin:codex.needsYou", payload("c", "/x", "kitty"), noteTime + 1s);
  // An empty app id must not be taken as a match for the sessions here.
  activity.attended("");
  EXPECT_EQ(activity.waiting.size(), 3u);
  // Attending to an app clears its sessions whichever agent they belong to: a and b go together,
  // and c stays because it runs in kitty.
  activity.attended("org.gnome.Terminal");
  ASSERT_EQ(activity.waiting.size(), 1u);

  // Session c has waited since noteTime + 1s, so this is the last moment at which it is kept. The
  // extra 500 ms further down show that the age isn't rounded to whole seconds.
  activity.expire(noteTime + 1s + AgentActivity::stale);
  EXPECT_EQ(activity.waiting.size(), 1u) << "exactly half an hour still waits";
  activity.expire(noteTime + 1s + AgentActivity::stale + 500ms);
  EXPECT_TRUE(activity.waiting.empty());

  activity.note("plugin:codex.needsYou", payload("d"), noteTime);
  // Dismissing takes the full id, agent and session joined by a colon, not the bare session.
  activity.dismiss("codex:d");
  EXPECT_TRUE(activity.waiting.empty());
}

// The two known agents get a display name and others appear under their own id. An empty project
// drops the "in" part as well.
TEST(AgentActivity, TitlesNameTheAgentAndTheProject) {
  AgentActivity::Session session{.agent = "claude-code", .project = "shop"};
  EXPECT_EQ(session.title(), "Claude needs you in shop");
  session.project = "";
  EXPECT_EQ(session.title(), "Claude needs you");
  session.agent = "codex";
  EXPECT_EQ(session.title(), "Codex needs you");
  session.agent = "aider";
  EXPECT_EQ(session.title(), "aider needs you");
}

TEST(AgentActivity, TestInputsAreTheSampleReportsAndLeaveNoSessionBehind) {
  // This report is compared after parsing, so key order doesn't matter; the one for claude below
  // is compared byte for byte, with its keys in alphabetical order.
  EXPECT_EQ(json::parse(AgentActivity::testHookInput("codex", "/home/p")),
            Value::dict({{"type", "approval-requested"},
                         {"last-assistant-message", "This is a test from Brindlet."},
                         {"thread-id", "brindlet-test"},
                         {"cwd", "/home/p"}}));
  EXPECT_EQ(AgentActivity::testHookInput("claude", "/home/p"),
            R"({"cwd":"/home/p","hook_event_name":"Notification","message":"This is a test from )"
            R"(Brindlet.","notification_type":"idle_prompt","session_id":"brindlet-test"})");

  // The test session proves that the hook works by updating lastHeard, yet it never enters the
  // waiting list, where nobody would be there to answer it.
  AgentActivity activity;
  EXPECT_TRUE(activity.note("plugin:codex.needsYou", payload("brindlet-test"), noteTime));
  EXPECT_TRUE(activity.waiting.empty());
  EXPECT_EQ(activity.lastHeard.at("codex"), noteTime);
}

}  // namespace
}  // namespace brindlet
