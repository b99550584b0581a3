#pragma once
// Claude Code's own command-line tool, `claude`, as this program uses it: registering its MCP
// server ("brindlet", user scope), unregistering it, and checking the registration. The tool is
// looked for afresh at every call, in the four places it installs itself to (never on the
// search path); it is run without a shell, its arguments passed as they are, with a time limit.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "process/process_runner.h"

namespace brindlet::ClaudeCode {

inline constexpr std::string_view serverName = "brindlet";
// The longest a run of the tool may take before it is stopped.
inline constexpr std::chrono::seconds timeLimit{30};

// What a run gave: the tool's output (both streams, trimmed) or a sentence for the person, and
// whether it exited with status 0.
struct Result {
  std::string output;
  bool ok = false;
  friend bool operator==(const Result&, const Result&) = default;
};

// The places looked in, in order: ~/.local/bin/claude, ~/.claude/local/claude,
// /opt/homebrew/bin/claude, /usr/local/bin/claude.
std::vector<std::filesystem::path> places(const std::filesystem::path& home);
// The first of them where an executable file is.
std::optional<std::filesystem::path> command(const std::filesystem::path& home);

// "mcp add --scope user brindlet -- <executable> mcp", the path as one argument.
std::vector<std::string> connectArguments(std::string_view executable);
std::vector<std::string> disconnectArguments();
std::vector<std::string> checkArguments();

// Runs the tool; never fails: a missing tool, one that can't be started or that runs past the
// time limit gives a sentence and not ok.
asio::awaitable<Result> run(ProcessRunner& runner, std::filesystem::path home, std::vector<std::string> arguments,
                            std::chrono::seconds limit = timeLimit);

// Whether a check's answer shows the server registered for this executable: ok, without
// "No MCP server named", and naming the path as a whole word (not as part of a longer path).
bool showsConnected(const Result& check, std::string_view executable);

// Registers this executable, replacing any earlier registration under the name; an empty path
// is refused with a sentence and nothing is run. Not ok with the tool's complaint, or "Claude
// Code didn't accept it." when it said nothing.
asio::awaitable<Result> connect(ProcessRunner& runner, std::filesystem::path home, std::string executable);
asio::awaitable<void> disconnect(ProcessRunner& runner, std::filesystem::path home);
asio::awaitable<bool> isConnected(ProcessRunner& runner, std::filesystem::path home, std::string executable);

}  // namespace brindlet::ClaudeCode
