/*
 * Finds, reads and rewrites a coding agent's settings file under the home folder, leaving the
 * editing itself to the pure transforms in AgentSetup. Installing and removing follow one path:
 * the old bytes are read, a transform gives the new text, and write saves it. A transform that
 * throws does so before write is reached, so the file stays untouched. No settings are cached
 * between calls, and the executable's path is asked for again on each use. Status and preview only
 * report, while the test runs the agent-hook command without touching the settings.
 */
#include "agents/agent_installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "agents/agent_activity.h"
#include "base/unique_fd.h"
#include "base/brindlet_error.h"

namespace brindlet {
namespace fs = std::filesystem;
namespace {

// A coding agent's settings are a page or two; a larger file is left alone rather than read.
constexpr std::size_t largestSettings = std::size_t{4} << 20;

// The file a chain of links ends at (the path itself when it is no link), so that writing
// replaces the file the person keeps, not their link to it.
fs::path throughLinks(fs::path path) {
  // Bounds the walk, since links that point at each other (a to b, b to a) would otherwise loop
  // forever; after 40 hops the path reached so far is returned.
  constexpr int maxLinks = 40;
  for (int hop = 0; hop < maxLinks; ++hop) {
    std::error_code error;
    // A path that is missing or can't be examined also ends the walk here, so a link to a file not
    // yet there yields that file's path.
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    // A relative target counts from the folder holding the link, not the working folder:
    // /home/p/.codex/config.toml pointing to ../dots/codex.toml becomes /home/p/dots/codex.toml.
    path = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
  }
  return path;
}

// The permission bits of an existing file; nothing when it does not exist.
std::optional<mode_t> modeOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // Drops the file type bits and keeps the permissions with setuid, setgid and sticky: 0100644
  // gives 0644.
  return info.st_mode & 07777;
}

// Writes the backup unless something (even a link) is already there. Failures are ignored: a
// backup never stops a change.
void writeBackupOnce(const fs::path& backup, std::string_view bytes, mode_t mode) {
  // O_EXCL makes the first backup the lasting one, as later calls fail to open it. It starts as
  // 0600 so others can't read it while it fills; the real mode is set at the end by fchmod, which
  // the umask doesn't affect.
  const UniqueFd fd(::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.isOpen()) return;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A write may take fewer bytes than offered, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::fchmod(fd.get(), mode);
}

}  // namespace

std::string_view AgentInstaller::id(Agent agent) {
  return agent == Agent::claude ? "claude-code" : "codex";
}

std::string_view AgentInstaller::displayName(Agent agent) {
  return agent == Agent::claude ? "Claude Code" : "Codex";
}

std::string_view AgentInstaller::hookWord(Agent agent) {
  return agent == Agent::claude ? "claude" : "codex";
}

std::string_view AgentInstaller::shownPath(Agent agent) {
  return agent == Agent::claude ? "~/.claude/settings.json" : "~/.codex/config.toml";
}

std::string AgentInstaller::runningExecutable() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path silently and adds no terminator, so a completely filled buffer is
  // treated as unknown: 4095 bytes are accepted, 4096 are not.
  if (n <= 0 || static_cast<std::size_t>(n) == buffer.size()) return {};
  std::string path(buffer.data(), static_cast<std::size_t>(n));
  constexpr std::string_view replaced = " (deleted)";
  if (std::string_view(path).ends_with(replaced)) path.erase(path.size() - replaced.size());
  return path;
}

fs::path AgentInstaller::folder(Agent agent) const {
  return home_ / (agent == Agent::claude ? ".claude" : ".codex");
}

fs::path AgentInstaller::file(Agent agent) const {
  return folder(agent) / (agent == Agent::claude ? "settings.json" : "config.toml");
}

fs::path AgentInstaller::backupFile(Agent agent) const {
  return folder(agent) / (file(agent).filename().string() + ".before-brindlet");
}

AgentSetup::Status AgentInstaller::status(Agent agent) const {
  const std::optional<std::string> bytes = AtomicFile::read(file(agent), largestSettings);
  const std::string executable = executable_();
  if (agent == Agent::claude) return AgentSetup::claudeStatus(bytes, executable);
  return AgentSetup::codexStatus(bytes, executable);
}

// A failed read must surface as an error: passed on as an empty optional, it would look to install
// like a missing file, and fresh settings would replace the person's own.
std::optional<std::string> AgentInstaller::readForChange(Agent agent) const {
  try {
    return AtomicFile::readIfPresent(file(agent), largestSettings);
  } catch (const BrindletError& error) {
    throw BrindletError::message("Brindlet couldn't read " + std::string(shownPath(agent)) + " (" +
                                 error.description() + "), so it has been left alone.");
  }
}

void AgentInstaller::install(Agent agent) const {
  const std::string executable = executable_();
  // Checked before anything is read or written, because an empty path would still produce a hook,
  // '' agent-hook claude, that can't run.
  if (executable.empty()) {
    throw BrindletError::message("Brindlet can't tell where its own program is, so " +
                                 std::string(shownPath(agent)) + " has been left alone.");
  }
  const std::optional<std::string> old = readForChange(agent);
  if (agent == Agent::claude) {
    write(AgentSetup::claudeInstalling(old, executable), agent, old);
  } else {
    write(AgentSetup::codexInstalling(old, executable), agent, old);
  }
}

void AgentInstaller::remove(Agent agent) const {
  const std::optional<std::string> old = readForChange(agent);
  // Going on without a file would create one: the Claude transform turns no settings into an empty
  // object, which write would save.
  if (!old) return;
  if (agent == Agent::claude) {
    write(AgentSetup::claudeRemoving(old), agent, old);
  } else {
    write(AgentSetup::codexRemoving(old), agent, old);
  }
}

std::string AgentInstaller::preview(Agent agent) const {
  const std::string executable = executable_();
  if (agent == Agent::codex) return AgentSetup::codexLine(executable);
  std::string text;
  for (std::string_view event : AgentSetup::claudeEvents()) {
    if (!text.empty()) text += "\n\n";
    text += "hooks \u203A " + std::string(event) + ":\n  " + AgentSetup::claudeCommand(executable);
  }
  return text;
}

// The body runs only once awaited, so its errors appear then rather than at the call; both this
// installer and the runner must outlive it.
asio::awaitable<void> AgentInstaller::sendTest(Agent agent, ProcessRunner& runner) const {
  const std::string executable = executable_();
  if (executable.empty()) {
    throw BrindletError::message("Brindlet can't tell where its own program is, so it can't send a test.");
  }
  const std::string report = AgentActivity::testHookInput(id(agent), home_.string());
  std::vector<std::string> arguments = {"agent-hook", std::string(hookWord(agent))};
  std::optional<std::string> input;
  if (agent == Agent::codex) {
    arguments.push_back(report);
  } else {
    input = report;
  }
  co_await runner.run(executable, std::move(arguments), std::move(input), 10, std::nullopt, CancellationToken{});
}

void AgentInstaller::write(std::string_view data, Agent agent,
                           const std::optional<std::string>& old) const {
  // Unchanged text leaves the file alone and makes no backup either, so installing twice with the
  // same executable writes once.
  if (old && *old == data) return;
  const fs::path target = throughLinks(file(agent));
  // The mode comes from the link's final target, and must be read before that file is replaced;
  // 0644 applies to a new file.
  const mode_t mode = modeOf(target).value_or(0644);
  // Kept before the replacement, so the old content is still on disk if the program stops between
  // the two. It lies in the agent's own folder even when the settings are a link to elsewhere.
  if (old) writeBackupOnce(backupFile(agent), *old, mode);
  try {
    AtomicFile::write(target, data, mode, beforeReplacing_);
  } catch (const BrindletError& error) {
    throw BrindletError::message("Brindlet couldn't save " + std::string(shownPath(agent)) + " (" +
                                 error.description() + ").");
  }
}

}  // namespace brindlet
