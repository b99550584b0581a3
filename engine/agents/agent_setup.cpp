// The person's own configuration files are edited through nlohmann's document, not Value: it
// keeps integers and decimals exactly as written, and writes the two-space layout that Claude
// Code writes itself.
#include "agents/agent_setup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "model/json.h"
#include "base/brindlet_error.h"

namespace brindlet::AgentSetup {
namespace {

using Json = nlohmann::json;

constexpr std::string_view claudeMarker = " agent-hook claude";

[[noreturn]] void failInvalidSettings() {
  throw BrindletError::message(
      "Claude Code's settings file isn't valid JSON, so it has been left alone");
}

struct TooDeep {};

// nlohmann reads an integer beyond 64 bits as a double, which would change its digits. Each one
// is read as a text holding a marker and its digits instead, and written back as the digits. The
// marker is one that no text of the file holds, so no text of the person's is taken for a number.
constexpr std::string_view exactNumberMarker = "\\u0001brindlet-exact-number-";

// A JSON integer: an optional minus, then 0 or digits that don't start with 0.
bool isInteger(std::string_view number) {
  if (number.starts_with('-')) number.remove_prefix(1);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos &&
         (number.size() == 1 || number.front() != '0');
}

bool fitsSixtyFourBits(std::string_view digits) {
  std::int64_t signedValue = 0;
  std::uint64_t unsignedValue = 0;
  const char* end = digits.data() + digits.size();
  const auto reads = [end](std::from_chars_result result) { return result.ec == std::errc() && result.ptr == end; };
  return reads(std::from_chars(digits.data(), end, signedValue)) ||
         reads(std::from_chars(digits.data(), end, unsignedValue));
}

// The marker as the file's text and nlohmann's writing both spell it: "\u0001brindlet-exact-number-",
// a count, ":". `canonical` is the file as nlohmann writes it, where each text is spelt one way only.
std::string markerAbsentFrom(const std::string& canonical) {
  for (unsigned count = 0;; ++count) {
    std::string marker = std::string(exactNumberMarker) + std::to_string(count) + ":";
    if (canonical.find(marker) == std::string::npos) return marker;
  }
}

std::string withExactNumbersMarked(std::string_view text, std::string_view marker) {
  std::string marked;
  bool inString = false;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (inString) {
      marked += c;
      if (c == '\\' && at + 1 < text.size()) marked += text[++at];
      else if (c == '"') inString = false;
      ++at;
      continue;
    }
    if (c == '"') inString = true;
    if (c != '-' && (c < '0' || c > '9')) {
      marked += c;
      ++at;
      continue;
    }
    const std::size_t end = text.find_first_not_of("+-0123456789.eE", at);
    const std::string_view number = text.substr(at, end == std::string_view::npos ? end : end - at);
    if (isInteger(number) && !fitsSixtyFourBits(number)) {
      marked += "\"" + std::string(marker) + std::string(number) + "\"";
    } else {
      marked += number;
    }
    at += number.size();
  }
  return marked;
}

std::string withExactNumbersRestored(std::string text, std::string_view marker) {
  if (marker.empty()) return text;
  const std::string quotedMarker = "\"" + std::string(marker);
  for (std::size_t at = text.find(quotedMarker); at != std::string::npos; at = text.find(quotedMarker, at)) {
    const std::size_t digits = at + quotedMarker.size();
    const std::size_t close = text.find('"', digits);
    if (close == std::string::npos) break;
    text.replace(at, close + 1 - at, text.substr(digits, close - digits));
  }
  return text;
}

Json parsedSettingsText(std::string_view text) {
  const auto depthLimit = [](int depth, Json::parse_event_t, Json&) {
    if (depth > json::maxDepth) throw TooDeep{};
    return true;
  };
  Json settings;
  try {
    settings = Json::parse(text, depthLimit);
  } catch (const Json::exception&) {
    failInvalidSettings();
  } catch (const TooDeep&) {
    failInvalidSettings();
  }
  if (!settings.is_object()) failInvalidSettings();
  return settings;
}

std::string dumped(const Json& settings, int indent) {
  return settings.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// The settings as read, an integer beyond 64 bits as the nearest double.
Json parsedAsRead(const std::optional<std::string>& bytes) {
  if (!bytes || bytes->find_first_not_of(" \t\n\r") == std::string::npos) return Json::object();
  // nlohmann stops at a NUL byte as if the text ended there; no JSON text holds one.
  if (bytes->find('\0') != std::string::npos) failInvalidSettings();
  return parsedSettingsText(*bytes);
}

// Settings to edit and write back: their long integers marked as texts, and the marker.
struct Settings {
  Json document;
  std::string marker{};
};

Settings parseSettings(const std::optional<std::string>& bytes) {
  Json asRead = parsedAsRead(bytes);
  if (!bytes) return {std::move(asRead)};
  std::string marker = markerAbsentFrom(dumped(asRead, -1));
  std::string marked = withExactNumbersMarked(*bytes, marker);
  if (marked == *bytes) return {std::move(asRead)};
  return {parsedSettingsText(marked), std::move(marker)};
}

std::string written(const Settings& settings) {
  return withExactNumbersRestored(dumped(settings.document, 2), settings.marker) + "\n";
}

// The "command" texts of an entry whose "hooks" member is a list of objects.
std::vector<std::string> commandsOf(const Json& entry) {
  std::vector<std::string> commands;
  if (!entry.is_object()) return commands;
  auto hooks = entry.find("hooks");
  if (hooks == entry.end() || !hooks->is_array()) return commands;
  for (const Json& hook : *hooks) {
    if (!hook.is_object()) return {};
  }
  for (const Json& hook : *hooks) {
    auto command = hook.find("command");
    if (command != hook.end() && command->is_string()) commands.push_back(command->get<std::string>());
  }
  return commands;
}

bool isOurCommand(const std::string& command) { return command.find(claudeMarker) != std::string::npos; }

bool isOurs(const Json& entry) {
  const std::vector<std::string> commands = commandsOf(entry);
  return std::any_of(commands.begin(), commands.end(), isOurCommand);
}

bool isOurHook(const Json& hook) {
  auto command = hook.find("command");
  return command != hook.end() && command->is_string() && isOurCommand(command->get<std::string>());
}

Json ourEntry(std::string_view executable) {
  return Json{{"hooks", Json::array({Json{{"type", "command"},
                                          {"command", claudeCommand(executable)}}})}};
}

// The event's list without our hooks: an entry that also holds the person's own commands keeps
// them, and one left with no hook is dropped.
Json withoutOurs(const Json& list) {
  Json kept = Json::array();
  for (const Json& entry : list) {
    if (!isOurs(entry)) {
      kept.push_back(entry);
      continue;
    }
    Json theirs = entry;
    Json& hooks = theirs["hooks"];
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), isOurHook), hooks.end());
    if (!hooks.empty()) kept.push_back(std::move(theirs));
  }
  return kept;
}

[[noreturn]] void failShape(const std::string& what, std::string_view shape) {
  throw BrindletError::message("Claude Code's settings file has " + what + " that isn't " +
                               std::string(shape) + ", so it has been left alone");
}

}  // namespace

const std::vector<std::string_view>& claudeEvents() {
  static const std::vector<std::string_view> events = {"Notification", "Stop"};
  return events;
}

std::string claudeCommand(std::string_view executable) {
  std::string command = "'";
  for (char c : executable) {
    if (c == '\'') {
      command += "'\\''";
    } else {
      command += c;
    }
  }
  return command + "'" + std::string(claudeMarker);
}

Status claudeStatus(const std::optional<std::string>& settings, std::string_view executable) {
  Json read;
  try {
    read = parsedAsRead(settings);
  } catch (const BrindletError&) {
    return Status::notSetUp();
  }
  auto hooks = read.find("hooks");
  if (hooks == read.end() || !hooks->is_object()) return Status::notSetUp();
  const std::string current = claudeCommand(executable);
  int ours = 0;
  int upToDate = 0;
  for (std::string_view event : claudeEvents()) {
    auto list = hooks->find(std::string(event));
    if (list == hooks->end() || !list->is_array()) continue;
    for (const Json& entry : *list) {
      if (!isOurs(entry)) continue;
      ++ours;
      const std::vector<std::string> commands = commandsOf(entry);
      if (std::find(commands.begin(), commands.end(), current) != commands.end()) ++upToDate;
    }
  }
  if (ours == 0) return Status::notSetUp();
  return upToDate == 2 ? Status::setUp() : Status::outdated();
}

std::string claudeInstalling(const std::optional<std::string>& settings, std::string_view executable) {
  Settings edited = parseSettings(settings);
  Json& parsed = edited.document;
  auto existing = parsed.find("hooks");
  const bool absent = existing == parsed.end() || existing->is_null();
  if (!absent && !existing->is_object()) failShape("a \u201Chooks\u201D value", "an object");
  Json hooks = absent ? Json::object() : *existing;
  for (std::string_view event : claudeEvents()) {
    auto list = hooks.find(std::string(event));
    const bool none = list == hooks.end() || list->is_null();
    if (!none && !list->is_array()) {
      failShape("a \u201C" + std::string(event) + "\u201D hook value", "a list");
    }
    Json entries = none ? Json::array() : withoutOurs(*list);
    entries.push_back(ourEntry(executable));
    hooks[std::string(event)] = std::move(entries);
  }
  parsed["hooks"] = std::move(hooks);
  return written(edited);
}

std::string claudeRemoving(const std::optional<std::string>& settings) {
  Settings edited = parseSettings(settings);
  Json& parsed = edited.document;
  auto hooks = parsed.find("hooks");
  if (hooks != parsed.end() && hooks->is_object()) {
    for (std::string_view event : claudeEvents()) {
      auto list = hooks->find(std::string(event));
      if (list == hooks->end() || !list->is_array()) continue;
      Json kept = withoutOurs(*list);
      if (kept.empty()) {
        hooks->erase(list);
      } else {
        *list = std::move(kept);
      }
    }
    if (hooks->empty()) parsed.erase(hooks);
  }
  return written(edited);
}

}  // namespace brindlet::AgentSetup
