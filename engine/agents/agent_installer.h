#pragma once
// Writes, checks and takes out the coding agents' hook entry in their configuration files in
// the person's home folder (~/.claude/settings.json, ~/.codex/config.toml). The file on disk is
// the only state. A file is changed only when its content changes; the file as it was before
// the first change is kept once beside it (".before-brindlet"); the file is replaced
// atomically, keeping its permissions, and a link to it is written through, not replaced.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <asio/awaitable.hpp>

#include "agents/agent_setup.h"
#include "base/atomic_file.h"
#include "process/process_runner.h"

namespace brindlet {

class AgentInstaller {
 public:
  enum class Agent { claude, codex };

  // The agent's id: the built-in plugin's id and the key of when it was last heard.
  static std::string_view id(Agent agent);
  static std::string_view displayName(Agent agent);
  // The agent name the hook command passes to agent-hook.
  static std::string_view hookWord(Agent agent);
  // The file as the person is shown it ("~/.claude/settings.json").
  static std::string_view shownPath(Agent agent);

  // The program's own executable, asked afresh at every use; empty when it cannot be told.
  using ExecutablePath = std::function<std::string()>;

  AgentInstaller(std::filesystem::path home, ExecutablePath executable,
                 AtomicFile::BeforeReplacing beforeReplacing = {})
      : home_(std::move(home)),
        executable_(std::move(executable)),
        beforeReplacing_(std::move(beforeReplacing)) {}
  // The running program's path, without the mark the system adds once it was replaced.
  static std::string runningExecutable();

  std::filesystem::path folder(Agent agent) const;
  std::filesystem::path file(Agent agent) const;
  std::filesystem::path backupFile(Agent agent) const;

  // Never fails: a file that cannot be read counts as none.
  AgentSetup::Status status(Agent agent) const;
  // Adds or refreshes the hook. Throws BrindletError with the sentence to show (the file is not
  // the agent's format, another program holds Codex's notify line, the file cannot be read or
  // written, the executable is unknown); the file is then unchanged.
  void install(Agent agent) const;
  // Takes the hook out; nothing happens when there is no file. Throws as install does.
  void remove(Agent agent) const;
  // What installing adds, as the person is shown it before: Codex's notify line, or Claude
  // Code's two hook events ("hooks › Notification:" and the command, then the same for Stop).
  std::string preview(Agent agent) const;
  // Sends a pretend "needs you" report the way the agent would: this program's agent-hook with
  // the agent's word, the report on standard input (Claude Code) or as the last argument
  // (Codex). Waits for it to end (it posts to the running application and exits), ignoring its
  // status; throws BrindletError when it can't be started or the executable is unknown.
  asio::awaitable<void> sendTest(Agent agent, ProcessRunner& runner) const;

 private:
  std::optional<std::string> readForChange(Agent agent) const;
  // The one place that writes an agent's file.
  void write(std::string_view data, Agent agent, const std::optional<std::string>& old) const;

  std::filesystem::path home_;
  ExecutablePath executable_;
  AtomicFile::BeforeReplacing beforeReplacing_;
};

}  // namespace brindlet
