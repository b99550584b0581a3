// Claude Code's tool driven through a stand-in `claude` in a home folder of the test's own: a
// shell script that logs its arguments one per line and answers as the test tells it.
#include "agents/claude_code.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::runCoroutine;

// Each test gets a fresh home folder, so neither tools nor logged calls carry over from one test
// to the next.
struct ClaudeCodeTest : ::testing::Test {
  TempDir home;
  ProcessRunner runner;
  asio::io_context io;

  // A stand-in tool at `place` that logs each argument on a line of its own, prints `answer`
  // and exits with `status`.
  void install(const fs::path& place, const std::string& answer, int status = 0) {
    // Installing again at the same place overwrites the script but keeps the log, so the calls of
    // one test add up.
    fs::create_directories(place.parent_path());
    // The answer and the log's path stand inside single quotes in the script, so neither may
    // contain one. A line with -- closes each call in the log.
    std::ofstream(place) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log().string()
                         << "'; done\necho '--' >> '" << log().string() << "'\nprintf '%s' '" << answer
                         << "'\nexit " << status << "\n";
    ::chmod(place.c_str(), 0755);
  }
  // The place that wins when the tool is installed in both.
  fs::path tool() const { return home.path() / ".local/bin/claude"; }
  fs::path log() const { return home.path() / "calls.log"; }
  // Gives an empty string as long as no call has been logged.
  std::string calls() const {
    std::ifstream in(log());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ClaudeCodeTest, TheToolIsFoundInItsOwnPlacesOnly) {
  EXPECT_FALSE(ClaudeCode::command(home.path()));
  // With no tool to start, the run still ends normally, with a result that says so.
  const auto missing = runCoroutine(io, ClaudeCode::run(runner, home.path(), ClaudeCode::checkArguments()));
  EXPECT_EQ(missing, (ClaudeCode::Result{"Claude Code wasn't found on this computer.", false}));

  install(home.path() / ".claude/local/claude", "");
  EXPECT_EQ(ClaudeCode::command(home.path()), home.path() / ".claude/local/claude");
  // Both places now hold a tool, and the one in .local/bin goes first.
  install(tool(), "");
  EXPECT_EQ(ClaudeCode::command(home.path()), tool());
  ::chmod(tool().c_str(), 0644);  // not executable: the next place
  EXPECT_EQ(ClaudeCode::command(home.path()), home.path() / ".claude/local/claude");
}

TEST_F(ClaudeCodeTest, ConnectingReplacesTheRegistrationAndPassesThePathAsOneArgument) {
  // The blank line at the end must be trimmed from the reported output.
  install(tool(), "Added stdio MCP server brindlet\n  \n");
  // Spaces and both kinds of quotation mark would break the path apart if it went through a shell;
  // it has to arrive as one argument.
  const std::string executable = "/opt/My Apps/it's \"here\"/brindlet";
  const auto added = runCoroutine(io, ClaudeCode::connect(runner, home.path(), executable));
  EXPECT_EQ(added, (ClaudeCode::Result{"Added stdio MCP server brindlet", true}));
  // The old registration is removed before the new one is added. The -- after remove's arguments
  // is the script's end mark, but the first one after add is a real argument that separates the
  // command to register; the script's own follows the last mcp.
  EXPECT_EQ(calls(), "mcp\nremove\n--scope\nuser\nbrindlet\n--\n"
                     "mcp\nadd\n--scope\nuser\nbrindlet\n--\n" + executable + "\nmcp\n--\n");
}

TEST_F(ClaudeCodeTest, ARefusalSaysWhyAndAnEmptyPathIsNeverRegistered) {
  // A failing tool that prints nothing leaves no reason to show, so a general sentence stands in.
  // When it does print something, as below, that text is used.
  install(tool(), "", 1);
  EXPECT_EQ(runCoroutine(io, ClaudeCode::connect(runner, home.path(), "/usr/bin/brindlet")),
            (ClaudeCode::Result{"Claude Code didn't accept it.", false}));
  install(tool(), "Invalid scope", 2);
  EXPECT_EQ(runCoroutine(io, ClaudeCode::connect(runner, home.path(), "/usr/bin/brindlet")).output, "Invalid scope");

  // The earlier calls have left a log. Deleting it makes its absence below proof that the tool was
  // not started.
  fs::remove(log());
  const auto refused = runCoroutine(io, ClaudeCode::connect(runner, home.path(), ""));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.output, "Brindlet can't tell where its own program is, so it hasn't been registered with Claude Code.");
  EXPECT_FALSE(fs::exists(log()));
}

TEST_F(ClaudeCodeTest, ConnectedOnlyWhenTheCheckNamesThisExecutableAsAWholeWord) {
  const std::string executable = "/usr/bin/brindlet";
  // The path counts when quotation marks, white space or the ends of the text surround it. A
  // longer name such as brindlet2, or a longer path ending in ours, does not count. A failed check
  // is never connected, and neither is a "No MCP server" answer, even if it names the path.
  const struct {
    const char* output;
    bool ok;
    bool connected;
  } cases[] = {
      {"brindlet:\n  Scope: User\n  Command: /usr/bin/brindlet\n  Args: mcp", true, true},
      {"Command: \"/usr/bin/brindlet\" mcp", true, true},
      {"/usr/bin/brindlet", true, true},
      {"Command: /usr/bin/brindlet-old\n  Args: mcp", true, false},
      {"Command: /usr/bin/brindlet2 mcp", true, false},
      {"Command: /home/x/usr/bin/brindlet mcp", true, false},
      {"Command: /usr/bin/brindlet mcp", false, false},
      {"No MCP server named brindlet found. /usr/bin/brindlet", true, false},
      {"", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClaudeCode::showsConnected({c.output, c.ok}, executable), c.connected) << c.output;
  }
  // An empty path could be found in any text, for instance between the two spaces here, so it must
  // never match.
  EXPECT_FALSE(ClaudeCode::showsConnected({"Command:  mcp", true}, ""));

  install(tool(), "Command: /usr/bin/brindlet\n");
  EXPECT_TRUE(runCoroutine(io, ClaudeCode::isConnected(runner, home.path(), executable)));
  EXPECT_EQ(calls(), "mcp\nget\nbrindlet\n--\n");
}

TEST_F(ClaudeCodeTest, AToolThatNeverAnswersIsStoppedAtTheLimit) {
  fs::create_directories(tool().parent_path());
  // With exec the sleep takes the shell's place, so stopping the process ends the sleep itself and
  // leaves no child behind.
  std::ofstream(tool()) << "#!/bin/sh\nexec sleep 30\n";
  ::chmod(tool().c_str(), 0755);
  // The limit of 2 seconds is far below the 30 the tool sleeps, so only the limit can give this
  // answer.
  const auto result =
      runCoroutine(io, ClaudeCode::run(runner, home.path(), ClaudeCode::checkArguments(), std::chrono::seconds(2)));
  EXPECT_EQ(result, (ClaudeCode::Result{"Claude Code didn't answer within 2 seconds.", false}));
}

}  // namespace
}  // namespace brindlet
