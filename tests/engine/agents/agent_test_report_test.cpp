// What Set Up… shows before it writes, and the pretend report Test sends: this program stood in
// for by a script that logs its arguments and its standard input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "agents/agent_activity.h"
#include "agents/agent_installer.h"
#include "base/brindlet_error.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::runCoroutine;

// A file that can't be opened gives an empty string, the same as an empty file.
std::string read(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AgentTestReport, ThePreviewShowsExactlyWhatIsAdded) {
  // The path is supplied by a function. Its apostrophe shows the shell quoting in Claude's preview
  // and needs no escape in the TOML line.
  const AgentInstaller installer("/home/ann", [] { return std::string("/opt/it's/brindlet"); });
  EXPECT_EQ(installer.preview(AgentInstaller::Agent::claude),
            "hooks \u203A Notification:\n  '/opt/it'\\''s/brindlet' agent-hook claude\n\n"
            "hooks \u203A Stop:\n  '/opt/it'\\''s/brindlet' agent-hook claude");
  EXPECT_EQ(installer.preview(AgentInstaller::Agent::codex), R"(notify = ["/opt/it's/brindlet", "agent-hook", "codex"])");
}

TEST(AgentTestReport, ClaudeCodesReportGoesToStandardInputCodexsAsTheLastArgument) {
  testing::TempDir home;
  const fs::path program = home.path() / "brindlet";
  // The script writes one argument per line, then copies its input until that ends, so the sender
  // has to close it. Each > truncates, so a run never sees the previous one's text. The stream is
  // a temporary and is closed at the end of this statement, before the script is run.
  std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (home.path() / "args").string() << "'\ncat > '"
                         << (home.path() / "input").string() << "'\n";
  ::chmod(program.c_str(), 0755);
  const AgentInstaller installer(home.path(), [&] { return program.string(); });
  ProcessRunner runner;
  asio::io_context io;
  const std::string home_ = home.path().string();

  runCoroutine(io, installer.sendTest(AgentInstaller::Agent::claude, runner));
  EXPECT_EQ(read(home.path() / "args"), "agent-hook\nclaude\n");
  // The keys are in sorted order and the home folder is given as the working directory.
  EXPECT_EQ(read(home.path() / "input"), R"({"cwd":")" + home_ +
                                             R"(","hook_event_name":"Notification","message":"This is a test from )"
                                             R"(Brindlet.","notification_type":"idle_prompt","session_id":"brindlet-test"})");

  runCoroutine(io, installer.sendTest(AgentInstaller::Agent::codex, runner));
  EXPECT_EQ(read(home.path() / "args"), "agent-hook\ncodex\n" + AgentActivity::testHookInput("codex", home_) + "\n");
  // Empty because this run truncated the file that the Claude report had filled.
  EXPECT_EQ(read(home.path() / "input"), "");

  // An empty path means the program's place is unknown, which must raise a failure before a report
  // is sent.
  const AgentInstaller lost(home.path(), [] { return std::string(); });
  EXPECT_THROW(runCoroutine(io, lost.sendTest(AgentInstaller::Agent::claude, runner)), BrindletError);
  // Here a path is known but nothing exists there, so starting it fails.
  const AgentInstaller gone(home.path(), [&] { return (home.path() / "missing").string(); });
  EXPECT_THROW(runCoroutine(io, gone.sendTest(AgentInstaller::Agent::codex, runner)), BrindletError);
}

}  // namespace
}  // namespace brindlet
