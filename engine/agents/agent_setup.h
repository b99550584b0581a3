#pragma once
// The entries that make the coding agents call this program's agent-hook command: the "hooks"
// of Claude Code's JSON settings and the top-level notify line of Codex's TOML configuration.
// Pure transforms of a file's content (none when the file does not exist) and the executable's
// path; they never touch the disk. Failures throw BrindletError with the sentence to show.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::AgentSetup {

// The Claude Code hook events installed, in order: "Notification", "Stop".
const std::vector<std::string_view>& claudeEvents();

class Status {
 public:
  enum class Case { conflict, notSetUp, setUp, outdated };

  static Status conflict(std::string text) { return Status(Case::conflict, std::move(text)); }
  static Status notSetUp() { return Status(Case::notSetUp); }
  static Status setUp() { return Status(Case::setUp); }
  static Status outdated() { return Status(Case::outdated); }

  Case statusCase() const { return case_; }
  // The sentence of a conflict: the configuration already points at another program.
  const std::string& text() const { return text_; }
  friend bool operator==(const Status&, const Status&) = default;

 private:
  explicit Status(Case c, std::string text = {}) : case_(c), text_(std::move(text)) {}
  Case case_;
  std::string text_;
};

// The hook command: the path in single quotes (each quote inside written '\''), then
// " agent-hook claude".
std::string claudeCommand(std::string_view executable);
Status claudeStatus(const std::optional<std::string>& settings, std::string_view executable);
// The settings with our entry as the last of each event's list, our earlier hooks taken out
// (an entry they shared with other commands keeps those) and everything else kept: pretty JSON
// with sorted keys and one trailing line feed. Throws when the settings are not a JSON object,
// or their "hooks" is not an object or holds an event's hooks that are not a list.
std::string claudeInstalling(const std::optional<std::string>& settings, std::string_view executable);
// The settings without our hooks; emptied entries, lists and an emptied "hooks" are removed.
std::string claudeRemoving(const std::optional<std::string>& settings);

// notify = ["<executable>", "agent-hook", "codex"]
std::string codexLine(std::string_view executable);
Status codexStatus(const std::optional<std::string>& config, std::string_view executable);
// The configuration is read as TOML; only a top-level notify key counts. Throws when it isn't
// TOML or on a conflict; otherwise the notify entry's lines become our line, or it is put first.
// Every other byte stays as it was.
std::string codexInstalling(const std::optional<std::string>& config, std::string_view executable);
// The configuration without our notify entry's lines; another program's stays. Throws when it
// isn't TOML.
std::string codexRemoving(const std::optional<std::string>& config);

}  // namespace brindlet::AgentSetup
