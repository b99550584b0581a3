/*
 * Translates the report of a coding agent's hook into a plugin event with one common payload.
 * message picks the reader for the agent, claude or codex, which fills a Reading or returns
 * nothing for reports that call for no event. message then adds the folder, project and app,
 * falling back on the context where the report names no folder. No state is kept between calls.
 */
#include "agents/agent_hook.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet::AgentHook {
namespace {

constexpr std::size_t messageLength = 600;

// The folder's last component; a trailing slash is ignored.
std::string projectOf(std::string_view folder) {
  if (folder.empty()) return {};
  // "/src/app/" is trimmed to "/src/app" and gives "app"; a path of slashes only gives "/", and a
  // name without a slash is returned whole.
  const std::size_t end = folder.find_last_not_of('/');
  if (end == std::string_view::npos) return "/";
  const std::string_view trimmed = folder.substr(0, end + 1);
  const std::size_t slash = trimmed.rfind('/');
  return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

// What both report formats are reduced to. plugin holds the id used in trigger types,
// "claude-code", which differs from the agent argument "claude". text is still at full length
// here; message shortens it.
struct Reading {
  std::string plugin{};
  std::string event{};
  std::string kind{};
  std::string text{};
  std::string session{};
};

std::optional<Reading> claude(const Value::Dict& data) {
  // A report without an event name isn't a hook report and is ignored.
  if (data.empty() || data.find(std::string_view("hook_event_name")) == data.end()) return std::nullopt;
  const std::string hookEvent = entryText(data, "hook_event_name");
  Reading reading{.plugin = "claude-code", .session = entryText(data, "session_id")};
  if (hookEvent == "Notification") {
    reading.kind = entryText(data, "notification_type");
    const auto& attention = claudeAttentionKinds();
    // A notification that states no type still counts as needing attention; only a stated type
    // outside the list is dropped.
    if (!reading.kind.empty() &&
        std::find(attention.begin(), attention.end(), reading.kind) == attention.end()) {
      return std::nullopt;
    }
    reading.event = "needsYou";
    reading.text = entryText(data, "message");
  } else if (hookEvent == "Stop") {
    // The kind is set by hand here, since for this event it isn't taken from the report.
    reading.kind = "stop";
    reading.event = "finished";
    reading.text = entryText(data, "last_assistant_message");
  } else {
    return std::nullopt;
  }
  return reading;
}

std::optional<Reading> codex(const Value::Dict& data) {
  Reading reading{.plugin = "codex", .kind = entryText(data, "type")};
  if (reading.kind == "agent-turn-complete") {
    reading.event = "finished";
  } else if (reading.kind.find("approval") != std::string::npos) {
    reading.event = "needsYou";
  } else {
    return std::nullopt;
  }
  reading.text = entryText(data, "last-assistant-message");
  // The presence of thread-id decides, not its content: turn-id is used only when the key is
  // absent.
  reading.session = data.find(std::string_view("thread-id")) != data.end() ? entryText(data, "thread-id")
                                                                            : entryText(data, "turn-id");
  return reading;
}

}  // namespace

const std::vector<std::string_view>& agents() {
  static const std::vector<std::string_view> names = {"claude", "codex"};
  return names;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string_view>& claudeAttentionKinds() {
  static const std::vector<std::string_view> kinds = {"permission_prompt", "idle_prompt",
                                                      "elicitation_dialog", "elicitation_url_dialog",
                                                      "agent_needs_input"};
  return kinds;
}

std::optional<PluginEventMessage> message(std::string_view agent, const Value::Dict& data,
                                          const Context& context) {
  // Agent names are matched exactly, and an unknown one gives nothing, just like a report its
  // reader turned down.
  std::optional<Reading> reading = agent == "claude"  ? claude(data)
                                   : agent == "codex" ? codex(data)
                                                      : std::nullopt;
  if (!reading) return std::nullopt;
  const std::string cwd = entryText(data, "cwd");
  // The report's own directory wins over the context's, and the project name is derived from
  // whichever was chosen, so the two always agree.
  const std::string folder = cwd.empty() ? context.folder : cwd;
  // AgentActivity::note looks these payload entries up by name, so renaming a key here would leave
  // its field empty there.
  return PluginEventMessage{
      .plugin = reading->plugin,
      .event = reading->event,
      .payload = Value::Dict{{"message", text::truncated(reading->text, messageLength)},
                             {"kind", reading->kind},
                             {"folder", folder},
                             {"project", projectOf(folder)},
                             {"app", context.app},
                             {"appBundleID", context.appBundleID},
                             {"session", reading->session}}};
}

}  // namespace brindlet::AgentHook
