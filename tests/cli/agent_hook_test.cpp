// The agent-hook command as coding agents run it, watched on the test's session bus.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/bus_monitor.h"
#include "engine/stores/store_test_support.h"
#include "plugins/plugin_protocol.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::BusMonitor;

const std::string program = BRINDLET_BINARY_DIR "/app/brindlet";

std::string hookFixture(const std::string& name) {
  return (fs::path(BRINDLET_FIXTURES) / "agents/hooks" / name).string();
}

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Ran {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs a shell command line (the program is "$B") from `folder`.
Ran run(const std::string& line, const fs::path& folder) {
  testing::TempDir temp;
  const std::string script = "cd " + shellQuoted(folder.string()) + " && B=" + shellQuoted(program) +
                             " && { " + line + " ; } > " + shellQuoted((temp / "out").string()) + " 2>&1";
  const int status = std::system(script.c_str());
  Ran ran;
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.output = testing::readText(temp / "out");
  return ran;
}

std::optional<PluginEventMessage> lastEvent(const std::vector<BusMonitor::Posted>& posted) {
  if (posted.empty() || posted.back().name != PluginProtocol::event) return std::nullopt;
  return PluginEventMessage::decode(posted.back().object);
}

class AgentHookCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "needs a session bus: run the tests under dbus-run-session";
    }
    ASSERT_TRUE(monitor.running());
    fs::create_directories(project / "shop");
  }

  testing::TempDir project;
  BusMonitor monitor;
};

TEST_F(AgentHookCommand, ClaudeOnStandardInputAndCodexAsLastArgumentPostTheirEvents) {
  const Ran claude = run("\"$B\" agent-hook claude < " + shellQuoted(hookFixture("claude-stop.json")),
                         project / "shop");
  EXPECT_EQ(claude.status, 0);
  EXPECT_EQ(claude.output, "");
  std::optional<PluginEventMessage> posted = lastEvent(monitor.awaitPosted(1));
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->plugin, "claude-code");
  EXPECT_EQ(posted->event, "finished");
  EXPECT_EQ(posted->payload->at("folder"), Value("/home/pat/shop")) << "the payload's cwd wins";
  EXPECT_EQ(posted->payload->at("message"),
            Value("I renamed the checkout handler and the tests pass."));

  const std::string withoutCwd = R"({"type":"approval-requested","turn-id":"7","last-assistant-message":"Push?"})";
  const Ran codex = run("\"$B\" agent-hook codex ignored " + shellQuoted(withoutCwd) + " < /dev/null",
                        project / "shop");
  EXPECT_EQ(codex.status, 0);
  EXPECT_EQ(codex.output, "");
  posted = lastEvent(monitor.awaitPosted(2));
  ASSERT_TRUE(posted);
  EXPECT_EQ(*posted, (PluginEventMessage{"codex", "needsYou",
                                         Value::Dict{{"message", "Push?"},
                                                     {"kind", "approval-requested"},
                                                     {"folder", (project / "shop").string()},
                                                     {"project", "shop"},
                                                     {"app", ""},
                                                     {"appBundleID", ""},
                                                     {"session", "7"}}}))
      << "the folder is where the hook ran";
}

TEST_F(AgentHookCommand, SilentCasesPrintNothingPostNothingAndExitZero) {
  const std::string notification = shellQuoted(hookFixture("claude-notification-other.json"));
  const std::vector<std::string> lines = {
      "\"$B\" agent-hook",
      "\"$B\" agent-hook gemini < " + shellQuoted(hookFixture("claude-stop.json")),
      "\"$B\" agent-hook CLAUDE < " + shellQuoted(hookFixture("claude-stop.json")),
      "\"$B\" agent-hook codex < " + shellQuoted(hookFixture("codex-turn-complete.json")),
      "\"$B\" agent-hook claude < " + notification,
      "echo '[{\"hook_event_name\":\"Stop\"}]' | \"$B\" agent-hook claude",
      "printf '' | \"$B\" agent-hook claude",
      "\"$B\" agent-hook codex 'not json'",
  };
  for (const std::string& line : lines) {
    const Ran ran = run(line, project.path());
    EXPECT_EQ(ran.status, 0) << line;
    EXPECT_EQ(ran.output, "") << line;
  }

  // Standard input left open: the command gives up after two seconds.
  const Ran open = run("sleep 3 | \"$B\" agent-hook claude", project.path());
  EXPECT_EQ(open.status, 0);
  EXPECT_EQ(open.output, "");

  // A last event that does post, so that anything posted before it would show first.
  run("\"$B\" agent-hook claude < " + shellQuoted(hookFixture("claude-stop.json")), project.path());
  const std::vector<BusMonitor::Posted> posted = monitor.awaitPosted(1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(lastEvent(posted)->event, "finished");
}

}  // namespace
}  // namespace brindlet
