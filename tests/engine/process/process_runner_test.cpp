#include "process/process_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "async/task.h"
#include "base/brindlet_error.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::runCoroutine;

// Quick limits, so that stopping a program takes a fraction of a second.
ProcessLimits quickLimits() {
  ProcessLimits limits;
  limits.killGrace = 200ms;
  limits.drainTime = 100ms;
  return limits;
}

class ProcessRunnerTest : public ::testing::Test {
 protected:
  ProcessResult shell(const std::string& script, std::optional<std::string> input = std::nullopt,
                      double timeout = 0, CancellationToken token = {}, ProcessLimits limits = quickLimits()) {
    return runCoroutine(context, ProcessRunner().run("/bin/sh", {"-c", script}, std::move(input), timeout,
                                                    std::nullopt, std::move(token), limits));
  }

  // The sentence of the BrindletError that running `executable` fails with.
  std::string startFailure(const std::string& executable) {
    try {
      runCoroutine(context, ProcessRunner().run(executable, {}, std::nullopt, 0, std::nullopt, {}));
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(it started)";
  }

  std::string failure(const std::string& script, double timeout, ProcessLimits limits = quickLimits()) {
    try {
      shell(script, std::nullopt, timeout, {}, limits);
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(no failure)";
  }

  asio::io_context context;
  testing::TempDir folder;
};

// A process that is gone, or only waits to be reaped by whoever inherited it.
bool isGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  return line.substr(line.rfind(')') + 2, 1) == "Z";
}

// A killed process takes a moment to die.
bool becomesGone(pid_t pid) {
  for (int tries = 0; tries < 500 && !isGone(pid); ++tries) std::this_thread::sleep_for(10ms);
  return isGone(pid);
}

pid_t readPid(const std::filesystem::path& file) {
  std::ifstream in(file);
  pid_t pid = 0;
  in >> pid;
  return pid;
}

TEST_F(ProcessRunnerTest, GivesOutputErrorAndExitStatusWithoutJudgingIt) {
  EXPECT_EQ(shell("echo one; echo two; echo oops >&2; exit 3"), (ProcessResult{"one\ntwo\n", "oops\n", 3}));
  EXPECT_EQ(shell("kill -9 $$").exitCode, 9);
}

TEST_F(ProcessRunnerTest, StartFailuresNameThePathAndTheReason) {
  const auto notExecutable = folder / "notes.txt";
  std::ofstream(notExecutable) << "hello";
  EXPECT_EQ(startFailure("/no/such/program"), "Couldn't start /no/such/program: No such file or directory");
  EXPECT_EQ(startFailure(notExecutable), "Couldn't start " + notExecutable.string() + ": Permission denied");
  EXPECT_EQ(startFailure(folder.path()), "Couldn't start " + folder.path().string() + ": Permission denied");
  // Never looked up on the search path.
  EXPECT_EQ(startFailure("sh"), "Couldn't start sh: No such file or directory");

  // A NUL would cut the path, an argument or the folder short: nothing is started.
  using namespace std::string_literals;
  const std::string cutPath = "/bin/true\0.d/x"s;
  EXPECT_EQ(startFailure(cutPath), "Couldn't start " + cutPath + ": Invalid argument");
  const auto marker = folder / "ran";
  for (const auto& [argument, directory] :
       {std::pair{"touch '"s + marker.string() + "'\0"s, std::optional<std::string>()},
        std::pair{"touch '"s + marker.string() + "'"s, std::optional("/\0tmp"s)}}) {
    EXPECT_THROW(runCoroutine(context, ProcessRunner().run("/bin/sh", {"-c", argument}, std::nullopt, 0,
                                                          directory, {})),
                 BrindletError);
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ProcessRunnerTest, InputIsFedOrTheNullDevice) {
  auto cat = [&](std::optional<std::string> input) {
    return runCoroutine(context, ProcessRunner().run("/bin/cat", {}, std::move(input), 0, std::nullopt, {})).stdout;
  };
  EXPECT_EQ(cat(std::nullopt), "");
  EXPECT_EQ(cat(""), "");
  EXPECT_EQ(cat("hello\n"), "hello\n");

  // Far more than a pipe holds, in both directions at once.
  std::string big(8 << 20, 'x');
  for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = '\n';
  EXPECT_EQ(cat(big), big);
  // A program that does not read its input still ends normally.
  EXPECT_EQ(shell("echo ignored", big), (ProcessResult{"ignored\n", "", 0}));
}

TEST_F(ProcessRunnerTest, TimeOutStopsTheProgramAndSaysSo) {
  EXPECT_EQ(failure("sleep 30", 0.2), "Timed out after 0.2 seconds");
  EXPECT_EQ(failure("sleep 30", 1), "Timed out after 1 seconds");
  EXPECT_EQ(shell("sleep 0.3; echo done", std::nullopt, 0).stdout, "done\n");
  EXPECT_EQ(shell("echo quick", std::nullopt, 10).stdout, "quick\n");
}

TEST_F(ProcessRunnerTest, ProgramThatIgnoresTerminationIsKilledAfterTheGrace) {
  EXPECT_EQ(failure("trap '' TERM; sleep 30", 0.1), "Timed out after 0.1 seconds");
}

TEST_F(ProcessRunnerTest, StoppingReachesTheProgramsItStarted) {
  const auto pidFile = folder / "pid";
  EXPECT_EQ(failure("sleep 30 & echo $! > '" + pidFile.string() + "'; wait", 0.2), "Timed out after 0.2 seconds");
  const pid_t background = readPid(pidFile);
  ASSERT_GT(background, 0);
  EXPECT_TRUE(becomesGone(background));
}

TEST_F(ProcessRunnerTest, CancellingStopsTheProgramAndWinsOverTheTimeOut) {
  CancellationSource source;
  asio::steady_timer soon(context, 50ms);
  soon.async_wait([source](std::error_code) { source.cancel(); });
  EXPECT_THROW(shell("sleep 30", std::nullopt, 0, source.token()), CancelledError);

  // The time-out fires first, the program ignores it, then the caller cancels.
  CancellationSource later;
  asio::steady_timer afterTimeOut(context, 250ms);
  afterTimeOut.async_wait([later](std::error_code) { later.cancel(); });
  auto limits = quickLimits();
  limits.killGrace = 600ms;
  EXPECT_THROW(shell("trap '' TERM; sleep 30", std::nullopt, 0.1, later.token(), limits), CancelledError);
}

TEST_F(ProcessRunnerTest, AlreadyCancelledCallStartsNothing) {
  CancellationSource source;
  source.cancel();
  const auto marker = folder / "ran";
  EXPECT_THROW(shell("touch '" + marker.string() + "'", std::nullopt, 0, source.token()), CancelledError);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ProcessRunnerTest, BackgroundProgramHoldingTheOutputDoesNotHoldTheRun) {
  const auto result = shell("sleep 30 & echo $!");
  EXPECT_EQ(result.exitCode, 0);
  const pid_t background = std::stoi(result.stdout);
  EXPECT_FALSE(isGone(background));
  kill(background, SIGKILL);
}

asio::awaitable<std::vector<std::string>> echoAll(std::vector<Task<ProcessResult>> runs) {
  std::vector<std::string> outputs;
  for (const auto& run : runs) {
    ProcessResult result = co_await run.wait();
    outputs.push_back(std::move(result.stdout));
  }
  co_return outputs;
}

TEST_F(ProcessRunnerTest, RunsSideBySideFromSeveralThreads) {
  asio::thread_pool pool(3);
  std::vector<Task<ProcessResult>> runs;
  std::vector<std::string> expected;
  for (int n = 0; n < 12; ++n) {
    runs.push_back(spawn(pool.get_executor(), [n](CancellationToken token) {
      return ProcessRunner().run("/bin/sh", {"-c", "cat; echo $0", std::to_string(n)}, "in", 0, std::nullopt,
                                std::move(token));
    }));
    expected.push_back("in" + std::to_string(n) + "\n");
  }
  EXPECT_EQ(runCoroutine(context, echoAll(runs)), expected);
  pool.join();
}

TEST_F(ProcessRunnerTest, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(shell("printf 'a\\377b'; printf '\\300' >&2"), (ProcessResult{"a\uFFFDb", "\uFFFD", 0}));
}

TEST_F(ProcessRunnerTest, OutputBeyondTheLimitIsReadAndDropped) {
  auto limits = quickLimits();
  limits.maxOutputBytes = 1000;
  const auto result = shell("head -c 300000 /dev/zero | tr '\\0' a; head -c 5000 /dev/zero | tr '\\0' b >&2; exit 4",
                            std::nullopt, 0, {}, limits);
  EXPECT_EQ(result, (ProcessResult{std::string(1000, 'a'), std::string(1000, 'b'), 4}));
}

// Each invalid byte becomes a three-byte replacement character: the text is held to the limit
// too, so the output kept never grows past it.
TEST_F(ProcessRunnerTest, InvalidOutputStaysWithinTheLimitAsText) {
  auto limits = quickLimits();
  limits.maxOutputBytes = 1000;
  const auto result = shell("head -c 300000 /dev/zero | tr '\\0' '\\377'; printf 'ab\\377' >&2",
                            std::nullopt, 0, {}, limits);
  std::string replacements;
  for (int i = 0; i < 333; ++i) replacements += "\uFFFD";
  EXPECT_EQ(result, (ProcessResult{replacements, "ab\uFFFD", 0}));
}

TEST_F(ProcessRunnerTest, WorkingDirectoryMayStartWithATilde) {
  const std::string home = std::getenv("HOME");
  std::filesystem::create_directories(home + "/sub");
  auto pwd = [&](std::optional<std::string> directory) {
    return runCoroutine(context, ProcessRunner().run("/bin/sh", {"-c", "pwd -P"}, std::nullopt, 0, directory, {})).stdout;
  };
  const auto real = [](const std::string& path) { return std::filesystem::canonical(path).string() + "\n"; };
  EXPECT_EQ(pwd("~"), real(home));
  EXPECT_EQ(pwd("~/sub"), real(home + "/sub"));
  EXPECT_EQ(pwd(folder.path().string()), real(folder.path()));
  EXPECT_EQ(pwd(""), real(std::filesystem::current_path()));
}

// The standard descriptors, those this process passes on to every program it starts (the
// test runner's own, if any), and the lowest free one, which ls opens for the folder it lists.
std::set<int> expectedDescriptors() {
  std::set<int> fds{0, 1, 2};
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    const int flags = fcntl(fd, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) == 0) fds.insert(fd);
  }
  int free = 3;
  while (fds.contains(free)) ++free;
  fds.insert(free);
  return fds;
}

TEST_F(ProcessRunnerTest, ProgramGetsNoneOfOurDescriptorsAndDefaultSigpipe) {
  std::set<int> fds;
  std::istringstream listed(shell("ls /proc/self/fd").stdout);
  for (int fd; listed >> fd;) fds.insert(fd);
  EXPECT_EQ(fds, expectedDescriptors());

  const auto status = shell("grep SigIgn /proc/self/status").stdout;
  const auto ignored = std::stoull(status.substr(status.find(':') + 1), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u);
}

// Waits up to two seconds for the file to hold these lines, in any order: a program launched
// again in its slot may start before the one asked to stop has noted its end.
bool eventuallyHoldsLines(const std::filesystem::path& file, std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(file);
    std::vector<std::string> read;
    for (std::string line; std::getline(in, line);) read.push_back(line);
    std::sort(read.begin(), read.end());
    if (read == lines) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST_F(ProcessRunnerTest, LaunchedProgramsRunOnTheirOwnAndRestartInTheirSlot) {
  testing::TempDir folder;
  const auto log = folder / "log";
  // Each run notes its start, and its end when asked to stop; the null device is its input.
  const std::string script = "read -r line; echo start >> '" + log.string() + "'; trap 'echo stopped >> '" +
                             log.string() + "'; exit 0' TERM; sleep 5 & wait";
  ProcessRunner runner;
  runner.launch("/bin/sh", {"-c", script}, "slot");
  ASSERT_TRUE(eventuallyHoldsLines(log, {"start"}));
  runner.launch("/bin/sh", {"-c", script}, "slot");
  EXPECT_TRUE(eventuallyHoldsLines(log, {"start", "stopped", "start"}));
  runner.launch("/bin/sh", {"-c", script}, "other");
  EXPECT_TRUE(eventuallyHoldsLines(log, {"start", "stopped", "start", "start"}));
  EXPECT_THROW(runner.launch("/nonesuch/program", {}), BrindletError);
}

// The id a launched shell wrote to the file, once it has written it.
pid_t eventuallyPid(const std::filesystem::path& file) {
  for (int tries = 0; tries < 500 && readPid(file) <= 0; ++tries) std::this_thread::sleep_for(10ms);
  return readPid(file);
}

// Whether the process ends and is reaped: nothing is left of it, not even a zombie.
bool becomesReaped(pid_t pid) {
  const std::filesystem::path entry = "/proc/" + std::to_string(pid);
  for (int tries = 0; tries < 500 && std::filesystem::exists(entry); ++tries) std::this_thread::sleep_for(10ms);
  return !std::filesystem::exists(entry);
}

TEST_F(ProcessRunnerTest, LaunchedProgramsAreReapedWhenTheyEndWithoutAnotherLaunch) {
  const auto launched = [&](ProcessRunner& runner, const std::string& name, const std::string& rest,
                            std::string slot = {}) {
    const auto file = folder / name;
    runner.launch("/bin/sh", {"-c", "echo $$ > '" + file.string() + "'" + rest}, std::move(slot));
    return eventuallyPid(file);
  };
  pid_t last = 0;
  {
    ProcessRunner runner;
    const pid_t plain = launched(runner, "plain", "");
    const pid_t failing = launched(runner, "failing", "; exit 3", "slot");
    ASSERT_GT(plain, 0);
    ASSERT_GT(failing, 0);
    EXPECT_TRUE(becomesReaped(plain));
    EXPECT_TRUE(becomesReaped(failing));
    last = launched(runner, "last", "; sleep 0.2");
  }
  // Also once the runner that launched it is gone.
  ASSERT_GT(last, 0);
  EXPECT_TRUE(becomesReaped(last));
}

TEST(TrimmingTrailingNewlines, RemovesOnlyLineBreaksAtTheEnd) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\n\r\n\n", "a"},       {"a \n", "a "},     {"\n\r\n", ""},
      {"", ""},                  {"\na\tb\t", "\na\tb\t"},
      {"x\v\f\u0085\u2028\u2029", "x"}, {"x\n\u0301", "x\n\u0301"},
  };
  for (auto [text, expected] : cases) {
    EXPECT_EQ(trimmingTrailingNewlines(text), expected) << text;
    trimTrailingNewlines(text);
    EXPECT_EQ(text, expected);
  }
}

}  // namespace
}  // namespace brindlet
