/*
 * Drives the `claude` tool through a ProcessRunner. Small functions build the argument lists, and
 * run() finds the tool, waits for it and turns what happened into a Result. connect() runs it
 * twice, removing the old registration before adding the new one, while isConnected() runs a check
 * and leaves showsConnected() to judge its status and text. No state is kept between calls.
 */
#include "agents/claude_code.h"

#include <unistd.h>

#include "base/app_info.h"
#include "text/text.h"

namespace brindlet::ClaudeCode {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view notFound = "Claude Code wasn't found on this computer.";
constexpr std::string_view notStarted = "Claude Code couldn't be started.";
constexpr std::string_view notAccepted = "Claude Code didn't accept it.";

// What may stand next to a path in the tool's output without making it part of a longer one.
bool separates(char c) {
  // A slash, dot or hyphen isn't in the set, so "/a/b" doesn't count as named by "/a/b/c" or
  // "/a/b.old".
  return std::string_view(" \t\r\n\"'`()[]{}<>,;=").find(c) != std::string_view::npos;
}

}  // namespace

std::vector<fs::path> places(const fs::path& home) {
  return {home / ".local/bin/claude", home / ".claude/local/claude", "/opt/homebrew/bin/claude",
          "/usr/local/bin/claude"};
}

std::optional<fs::path> command(const fs::path& home) {
  for (const fs::path& place : places(home)) {
    std::error_code error;
    // A directory can pass the X_OK test as well, hence the file test first. With `error` given, a
    // place that can't be examined counts as absent instead of throwing.
    if (fs::is_regular_file(place, error) && ::access(place.c_str(), X_OK) == 0) return place;
  }
  return std::nullopt;
}

std::vector<std::string> connectArguments(std::string_view executable) {
  return {"mcp", "add", "--scope", "user", std::string(serverName), "--", std::string(executable), "mcp"};
}

std::vector<std::string> disconnectArguments() { return {"mcp", "remove", "--scope", "user", std::string(serverName)}; }

std::vector<std::string> checkArguments() { return {"mcp", "get", std::string(serverName)}; }

asio::awaitable<Result> run(ProcessRunner& runner, fs::path home, std::vector<std::string> arguments,
                            std::chrono::seconds limit) {
  const auto tool = command(home);
  if (!tool) co_return Result{std::string(notFound), false};
  std::optional<ProcessResult> result;
  std::string failure;
  try {
    std::string program = tool->string();
    // A default token is never cancelled, so the time limit is what bounds the run.
    CancellationToken uncancelled;
    asio::awaitable<ProcessResult> running = runner.run(std::move(program), std::move(arguments), std::nullopt,
                                                        static_cast<double>(limit.count()), std::nullopt,
                                                        std::move(uncancelled));
    result = co_await std::move(running);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (!result) {
    // A timeout is told apart only by how the exception's message begins; if the runner's wording
    // changes, timeouts are reported as a failed start.
    if (failure.starts_with("Timed out")) {
      co_return Result{"Claude Code didn't answer within " + std::to_string(limit.count()) + " seconds.", false};
    }
    co_return Result{std::string(notStarted), false};
  }
  std::string output = result->stdout;
  if (!result->stderr.empty()) output += (output.empty() ? "" : "\n") + result->stderr;
  co_return Result{std::string(text::trimmedWhitespaceAndNewlines(text::sanitizedUtf8(output))), result->exitCode == 0};
}

bool showsConnected(const Result& check, std::string_view executable) {
  if (!check.ok || executable.empty() || check.output.find("No MCP server named") != std::string::npos) return false;
  const std::string_view output = check.output;
  // Goes on past a rejected match: for "/opt/b" in "/opt/b2 /opt/b", the match at 0 is followed by
  // "2", while the one at 8 follows a space and ends the text.
  for (auto at = output.find(executable); at != std::string_view::npos; at = output.find(executable, at + 1)) {
    const std::size_t end = at + executable.size();
    if ((at == 0 || separates(output[at - 1])) && (end == output.size() || separates(output[end]))) return true;
  }
  return false;
}

asio::awaitable<Result> connect(ProcessRunner& runner, fs::path home, std::string executable) {
  if (executable.empty()) {
    co_return Result{std::string(AppInfo::name) +
                         " can't tell where its own program is, so it hasn't been registered with Claude Code.",
                     false};
  }
  std::vector<std::string> disconnecting = disconnectArguments();
  // Must end before the add starts. Its result is ignored, so having nothing to remove doesn't
  // stop the registration.
  co_await run(runner, home, std::move(disconnecting));
  std::vector<std::string> connecting = connectArguments(executable);
  Result added = co_await run(runner, home, std::move(connecting));
  if (!added.ok && added.output.empty()) added.output = notAccepted;
  co_return added;
}

asio::awaitable<void> disconnect(ProcessRunner& runner, fs::path home) {
  co_await run(runner, std::move(home), disconnectArguments());
}

asio::awaitable<bool> isConnected(ProcessRunner& runner, fs::path home, std::string executable) {
  const Result check = co_await run(runner, std::move(home), checkArguments());
  co_return showsConnected(check, executable);
}

}  // namespace brindlet::ClaudeCode
