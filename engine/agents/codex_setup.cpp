// Codex's configuration is read with a TOML parser, so that only a real top-level `notify` key
// counts (quoted or bare, never text inside a string), and edited as bytes: the lines of that
// one entry are replaced or removed, and every other byte, a byte order mark included, stays.
#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>

#include "agents/agent_setup.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::AgentSetup {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view hookArgument = "agent-hook";

// The top-level notify entry: where its lines are in the text, and what it holds.
struct NotifyEntry {
  std::size_t begin = 0;  // the start of the key's line (after a byte order mark)
  std::size_t end = 0;    // the line feed ending the value's line, or the end of the text
  bool ours = false;      // [<anything>, "agent-hook", …]
  bool current = false;   // exactly [<executable>, "agent-hook", "codex"]
};

std::string_view configText(const std::optional<std::string>& config) {
  return config ? std::string_view(*config) : std::string_view();
}

std::size_t lineStart(std::string_view text, std::size_t line) {
  std::size_t at = text.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
  for (std::size_t n = 1; n < line && at < text.size(); ++n) {
    const std::size_t feed = text.find('\n', at);
    at = feed == std::string_view::npos ? text.size() : feed + 1;
  }
  return at;
}

std::optional<std::string_view> stringAt(const toml::array& array, std::size_t index) {
  if (index >= array.size()) return std::nullopt;
  return array[index].value<std::string_view>();
}

// The text with every character beyond ASCII written as "!" and a byte order mark left out.
// The TOML reader is given this shadow: its test for Unicode spaces reaches an unreachable branch
// on some characters (U+00E9 or U+FEC0 where a space may stand), and TOML allows characters beyond
// ASCII only in strings and comments, where "!" is just as valid, so the shadow is TOML exactly
// when the text is, with the same lines. Strings read from it are compared with shadows too.
std::string asciiShadow(std::string_view text) {
  if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
  std::string shadow;
  shadow.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) shadow += c;
    else if (byte >= 0xC0) shadow += '!';  // a sequence's first byte; the ones that follow go
  }
  return shadow;
}

// Throws when the text isn't TOML; nothing when it has no top-level notify key.
std::optional<NotifyEntry> topLevelNotify(std::string_view text, std::string_view executable) {
  const auto notToml = [] {
    return BrindletError::message("Codex's configuration file isn't valid TOML, so it has been left alone");
  };
  if (!text::isValidUtf8(text)) throw notToml();
  toml::table root;
  try {
    root = toml::parse(asciiShadow(text));
  } catch (const toml::parse_error&) {
    throw notToml();
  }
  const std::string executableShadow = asciiShadow(executable);
  for (const auto& [key, node] : root) {
    if (key.str() != "notify") continue;
    NotifyEntry entry;
    entry.begin = lineStart(text, key.source().begin.line);
    const std::size_t lastLine = std::max(key.source().begin.line, node.source().end.line);
    entry.end = std::min(text.find('\n', lineStart(text, lastLine)), text.size());
    if (const toml::array* array = node.as_array()) {
      entry.ours = stringAt(*array, 1) == hookArgument;
      entry.current = array->size() == 3 && stringAt(*array, 0) == executableShadow && entry.ours &&
                      stringAt(*array, 2) == "codex";
    }
    return entry;
  }
  return std::nullopt;
}

// The entry as the person wrote it, on one line.
std::string shown(std::string_view text, const NotifyEntry& entry) {
  std::string joined;
  std::string_view rest = text.substr(entry.begin, entry.end - entry.begin);
  while (!rest.empty()) {
    const std::size_t feed = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, feed);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = text::trimmedSpacesAndTabs(line);
    if (!line.empty()) joined += (joined.empty() ? "" : " ") + std::string(line);
    rest.remove_prefix(std::min(feed + 1, rest.size()));
  }
  return joined;
}

// A TOML basic string. Control characters are escaped too, so that no path can end the line.
std::string tomlString(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(byte));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The line ending the text's lines use: CR LF when its first line ends so.
std::string_view lineEnding(std::string_view text) {
  const std::size_t feed = text.find('\n');
  return feed != std::string_view::npos && feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

std::string codexLine(std::string_view executable) {
  return "notify = [" + tomlString(executable) + ", " + tomlString(hookArgument) + ", " + tomlString("codex") + "]";
}

Status codexStatus(const std::optional<std::string>& config, std::string_view executable) {
  const std::string_view text = configText(config);
  std::optional<NotifyEntry> entry;
  try {
    entry = topLevelNotify(text, executable);
  } catch (const BrindletError&) {
    return Status::notSetUp();
  }
  if (!entry) return Status::notSetUp();
  if (entry->current) return Status::setUp();
  if (entry->ours) return Status::outdated();
  return Status::conflict("Codex is already set to notify another program (" + shown(text, *entry) +
                          "). It can only notify one, so this has been left alone.");
}

std::string codexInstalling(const std::optional<std::string>& config, std::string_view executable) {
  const std::string_view text = configText(config);
  const std::optional<NotifyEntry> entry = topLevelNotify(text, executable);
  if (!entry) {
    const std::size_t start = lineStart(text, 1);
    return std::string(text.substr(0, start)) + codexLine(executable) + std::string(lineEnding(text)) +
           std::string(text.substr(start));
  }
  if (entry->current) return std::string(text);
  if (!entry->ours) throw BrindletError::message(codexStatus(config, executable).text());
  const bool carriageReturn = entry->end > entry->begin && text[entry->end - 1] == '\r';
  return std::string(text.substr(0, entry->begin)) + codexLine(executable) + (carriageReturn ? "\r" : "") +
         std::string(text.substr(entry->end));
}

std::string codexRemoving(const std::optional<std::string>& config) {
  const std::string_view text = configText(config);
  const std::optional<NotifyEntry> entry = topLevelNotify(text, {});
  if (!entry || !entry->ours) return std::string(text);
  return std::string(text.substr(0, entry->begin)) +
         std::string(text.substr(std::min(entry->end + 1, text.size())));
}

}  // namespace brindlet::AgentSetup
