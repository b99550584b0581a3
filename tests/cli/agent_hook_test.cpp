// The agent-hook command as coding agents run it, watched on the test's session bus.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/bus_monitor.h"
#include "engine/stores/store_test_support.h"
#include "model/json.h"
#include "plugins/plugin_protocol.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::BusMonitor;

// The two literals are joined at compile time, so the build has to define BRINDLET_BINARY_DIR as a
// string literal.
const std::string program = BRINDLET_BINARY_DIR "/app/brindlet";

std::string hookFixture(const std::string& name) {
  return (fs::path(BRINDLET_FIXTURES) / "agents/hooks" / name).string();
}

// Inside single quotes the shell takes everything literally but the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. The result
// is one shell word, and quoting it once more nests it for an inner shell.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The status stays -1 when the shell didn't exit by itself, which no test here expects, so such an
// end can't pass for an exit code.
struct Ran {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs a shell command line (the program is "$B") from `folder`.
Ran run(const std::string& line, const fs::path& folder) {
  // The output goes to a folder of its own, so that capturing it leaves nothing in the folder the
  // command runs in.
  testing::TempDir temp;
  // The braces make the redirection cover the whole line, pipelines included. B is a plain shell
  // variable and isn't exported here, so a nested shell has to be handed its value.
  const std::string script = "cd " + shellQuoted(folder.string()) + " && B=" + shellQuoted(program) +
                             " && { " + line + " ; } > " + shellQuoted((temp / "out").string()) + " 2>&1";
  const int status = std::system(script.c_str());
  Ran ran;
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.output = testing::readText(temp / "out");
  return ran;
}

// The plugin events posted whose folder is the given one.
std::vector<PluginEventMessage> eventsIn(const BusMonitor& monitor, const std::string& folder,
                                         std::size_t count) {
  // Matching on the folder keeps events from other tests or programs on the same bus out of the
  // result. The predicate tests for a payload and its "folder" key before at() reads it.
  std::vector<PluginEventMessage> events;
  for (const BusMonitor::Posted& posted : monitor.awaitPosted(count, [&](const BusMonitor::Posted& p) {
         const auto event = PluginEventMessage::decode(p.object);
         return p.name == PluginProtocol::event && event && event->payload &&
                event->payload->contains(std::string_view("folder")) &&
                event->payload->at("folder") == Value(folder);
       })) {
    // Decoding again can be dereferenced unchecked because the predicate accepted only objects
    // that decode.
    events.push_back(*PluginEventMessage::decode(posted.object));
  }
  return events;
}

// Without a session bus the tests are skipped, not failed. The monitor is a member, so it is built
// before SetUp and before a test runs its first hook; an event posted early in a test finds it in
// place.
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

// Claude's payload comes on standard input and names its own cwd, which beats the folder the
// command runs in. Codex's comes as the last argument, so the word "ignored" before it must not
// matter, and having no cwd it falls back to the working folder.
TEST_F(AgentHookCommand, ClaudeOnStandardInputAndCodexAsLastArgumentPostTheirEvents) {
  const Ran claude = run("\"$B\" agent-hook claude < " + shellQuoted(hookFixture("claude-stop.json")),
                         project / "shop");
  EXPECT_EQ(claude.status, 0);
  EXPECT_EQ(claude.output, "");
  std::vector<PluginEventMessage> posted = eventsIn(monitor, "/home/pat/shop", 1);
  ASSERT_EQ(posted.size(), 1u) << "the payload's cwd wins";
  EXPECT_EQ(posted[0].plugin, "claude-code");
  EXPECT_EQ(posted[0].event, "finished");
  EXPECT_EQ(posted[0].payload->at("message"),
            Value("I renamed the checkout handler and the tests pass."));

  const std::string withoutCwd = R"({"type":"approval-requested","turn-id":"7","last-assistant-message":"Push?"})";
  const Ran codex = run("\"$B\" agent-hook codex ignored " + shellQuoted(withoutCwd) + " < /dev/null",
                        project / "shop");
  EXPECT_EQ(codex.status, 0);
  EXPECT_EQ(codex.output, "");
  posted = eventsIn(monitor, (project / "shop").string(), 1);
  ASSERT_EQ(posted.size(), 1u);
  // The whole message is compared, so an extra or missing key fails. The type "approval-requested"
  // becomes the event "needsYou" and is kept as "kind", "turn-id" becomes "session", and the app's
  // two keys are present but empty when no app is known.
  EXPECT_EQ(posted[0], (PluginEventMessage{"codex", "needsYou",
                                         Value::Dict{{"message", "Push?"},
                                                     {"kind", "approval-requested"},
                                                     {"folder", (project / "shop").string()},
                                                     {"project", "shop"},
                                                     {"app", ""},
                                                     {"appBundleID", ""},
                                                     {"session", "7"}}}))
      << "the folder is where the hook ran";
}

// A hook must not disturb the agent that runs it, so bad input ends as quietly as input of no
// interest. That an event is absent can't be awaited directly; the test posts a real one last and
// expects it to be the sole event for its folder.
TEST_F(AgentHookCommand, SilentCasesPrintNothingPostNothingAndExitZero) {
  // Payloads without "cwd", so that anything posted would name this test's own folder.
  const auto withoutCwd = [&](const std::string& fixture) {
    Value::Dict payload = *json::parse(testing::readText(hookFixture(fixture))).dictPayload();
    payload.erase(std::string("cwd"));
    const fs::path file = project / fixture;
    testing::writeText(file, Value(payload).jsonString());
    return shellQuoted(file.string());
  };
  const std::string stop = withoutCwd("claude-stop.json");
  // A payload that would post, padded past the byte limit: dropped unread.
  Value::Dict padded = *json::parse(testing::readText(hookFixture("claude-stop.json"))).dictPayload();
  padded.erase(std::string("cwd"));
  // 2u << 20 is 2,097,152 spaces, added to a payload that is otherwise the same as the one that
  // posts at the end.
  padded.insert_or_assign("padding", Value(std::string(2u << 20, ' ')));
  testing::writeText(project / "padded.json", Value(padded).jsonString());
  // In the piped lines the status is that of the last command, the hook, so it doesn't matter how
  // cat ends once its reader is gone; its complaint goes to /dev/null to keep the output empty.
  // The codex line fed from a file has no last argument, and that is where codex's payload is
  // looked for.
  const std::vector<std::string> lines = {
      "\"$B\" agent-hook",
      "\"$B\" agent-hook gemini < " + stop,
      "\"$B\" agent-hook CLAUDE < " + stop,
      "\"$B\" agent-hook codex < " + withoutCwd("codex-turn-complete.json"),
      "\"$B\" agent-hook claude < " + withoutCwd("claude-notification-other.json"),
      "\"$B\" agent-hook claude < " + withoutCwd("claude-tool.json"),
      "echo '[{\"hook_event_name\":\"Stop\"}]' | \"$B\" agent-hook claude",
      "printf '' | \"$B\" agent-hook claude",
      "\"$B\" agent-hook codex 'not json'",
      "sleep 3 | \"$B\" agent-hook claude",  // standard input left open: it gives up after 2 s
      "\"$B\" agent-hook claude < " + shellQuoted((project / "padded.json").string()),
      "cat /dev/zero 2>/dev/null | \"$B\" agent-hook claude",  // endless: it stops at the byte limit
  };
  for (const std::string& line : lines) {
    const Ran ran = run(line, project.path());
    EXPECT_EQ(ran.status, 0) << line;
    EXPECT_EQ(ran.output, "") << line;
  }

  // A last event that does post, so that anything posted before it would show by then.
  run("\"$B\" agent-hook claude < " + stop, project.path());
  const std::vector<PluginEventMessage> posted = eventsIn(monitor, project.path().string(), 1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].event, "finished");
}

// The app's name is read from the [Desktop Entry] group, not from the action's "New Window", and
// its identifier is the file's name without ".desktop". The inner shell gets the program's path as
// $0.
TEST_F(AgentHookCommand, AParentLaunchedFromADesktopFileNamesTheApp) {
  const fs::path entry = project / "apps/org.example.Editor.desktop";
  testing::writeText(entry, "[Desktop Entry]\nType=Application\nName=Example Editor\nExec=editor\n"
                            "[Desktop Action New]\nName=New Window\n");
  const std::string payload = R"({"type":"agent-turn-complete","thread-id":"t"})";
  // The shell is the command's parent; "; true" keeps it from handing its process over.
  const Ran ran = run("GIO_LAUNCHED_DESKTOP_FILE=" + shellQuoted(entry.string()) + " sh -c " +
                          shellQuoted("\"$0\" agent-hook codex " + shellQuoted(payload) + "; true") +
                          " \"$B\"",
                      project / "shop");
  EXPECT_EQ(ran.status, 0);
  const std::vector<PluginEventMessage> posted = eventsIn(monitor, (project / "shop").string(), 1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].payload->at("app"), Value("Example Editor"));
  EXPECT_EQ(posted[0].payload->at("appBundleID"), Value("org.example.Editor"));
}

}  // namespace
}  // namespace brindlet
