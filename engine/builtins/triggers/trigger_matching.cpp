/*
 * Reads settings and payload values out of dictionaries and decides whether an event gets past a
 * trigger's choice. Missing or unreadable values become a fallback or an empty optional, so the
 * tests need no error paths of their own. PreparedChoice does choiceMatches' work in two stages:
 * the constructor settles the setting, and fits looks at the payload.
 */
#include "builtins/triggers/trigger_matching.h"

#include "logic/name_pattern.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::Builtins {

std::string textOf(const Value::Dict& values, std::string_view key, std::string_view missing) {
  const auto entry = values.find(key);
  return entry == values.end() ? std::string(missing) : entry->second.stringValue();
}

std::optional<double> numberOf(const Value::Dict& values, std::string_view key) {
  const auto entry = values.find(key);
  if (entry == values.end()) return std::nullopt;
  try {
    // asNumber throws for text that isn't a number; caught here so that one odd value can't stop
    // the matching.
    return entry->second.asNumber();
  } catch (const BrindletError&) {
    return std::nullopt;
  }
}

bool holdsText(const Value::Dict& values, std::string_view key, std::string_view wanted) {
  const auto entry = values.find(key);
  return entry != values.end() && text::canonicallyEqual(entry->second.stringValue(), wanted);
}

bool choiceMatches(const TriggerConfig& trigger, const Value::Dict& payload, std::string_view key,
                   std::string_view any) {
  const std::string wanted = textOf(trigger.params, key, any);
  // A missing setting came back as `any` above, so the first test passes it. With a real choice, a
  // payload lacking the key is turned down.
  return text::canonicallyEqual(wanted, any) || holdsText(payload, key, wanted);
}

bool eventMatches(const TriggerConfig& trigger, const Value::Dict& payload, std::string_view any) {
  return choiceMatches(trigger, payload, "event", any);
}

PreparedChoice::PreparedChoice(const TriggerConfig& trigger, std::string_view key, std::string_view any)
    : key_(key) {
  std::string wanted = textOf(trigger.params, key, any);
  // Left unset, wanted_ makes fits return true without looking at the payload.
  if (!text::canonicallyEqual(wanted, any)) wanted_ = std::move(wanted);
}

bool PreparedChoice::fits(const Value::Dict& payload) const {
  return !wanted_ || holdsText(payload, key_, *wanted_);
}

std::optional<std::string> keyTextOf(const Value::Dict& values, std::string_view key) {
  const auto entry = values.find(key);
  if (entry == values.end()) return std::nullopt;
  return text::nfc(entry->second.stringValue());
}

bool deviceMatches(std::string_view device, std::string_view wanted) {
  const std::string_view trimmed = text::trimmedSpacesAndTabs(wanted);
  // An empty trimmed text has to be let through before the search is asked.
  return trimmed.empty() || text::localizedCaseInsensitiveContains(device, trimmed);
}

bool nameFits(std::string_view name, std::string_view pattern) { return NamePattern::fits(name, pattern); }

}  // namespace brindlet::Builtins
