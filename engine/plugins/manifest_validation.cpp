// The rules a decoded manifest must follow. Every check runs whatever the others found, and
// the problems come out in the order of the checks.
#include <set>
#include <string>
#include <vector>

#include "base/app_info.h"
#include "model/template.h"
#include "plugins/plugin_manifest.h"
#include "plugins/plugin_protocol.h"
#include "text/text.h"
#include "text/url.h"

namespace brindlet {

namespace {

// Adds a problem for each fault, so a key that is both malformed and repeated gives two, and a key
// used three times is reported twice. Keys count as the same when text::CanonicalLess puts neither
// before the other.
void checkKeys(const std::vector<std::string>& keys, const std::string& label,
               std::vector<std::string>& problems) {
  std::set<std::string, text::CanonicalLess> seen;
  for (const std::string& key : keys) {
    if (!Template::isIdentifier(key)) {
      problems.push_back(label + " key \u201C" + key + "\u201D must use only letters, numbers and _");
    }
    if (!seen.insert(key).second) {
      problems.push_back(label + " key \u201C" + key + "\u201D is used twice");
    }
  }
}

template <class Item>
std::vector<std::string> keysOf(const std::vector<Item>& items) {
  std::vector<std::string> keys;
  for (const Item& item : items) keys.push_back(item.key);
  return keys;
}

// A link such as the open rule wants: with its references' braces taken out, a URL with a
// scheme.
bool isLinkTemplate(const std::string& open) {
  std::string bare;
  for (std::size_t i = 0; i < open.size(); ++i) {
    if ((open.compare(i, 2, "{{") == 0 || open.compare(i, 2, "}}") == 0)) {
      // Steps over the first brace of the pair; the loop's own increment steps over the second.
      ++i;
      continue;
    }
    bare += open[i];
  }
  const auto url = Url::parse(bare);
  return url && url->hasScheme();
}

// A loose test: one word without a slash is enough, and no dot is asked for.
bool isBundleIdentifierLike(const std::string& entry) {
  if (entry.empty() || entry.find('/') != std::string::npos) return false;
  // Goes by whole characters and not bytes, so that white space outside ASCII, which takes several
  // bytes in UTF-8, is recognised too.
  for (const char32_t c : text::scalars(entry)) {
    if (text::isWhiteSpaceProperty(c) || text::isLineBreak(c)) return false;
  }
  return true;
}

}  // namespace

// Takes 1 to 64 bytes. Only ASCII passes, since each byte of a longer UTF-8 sequence falls outside
// the ranges below.
bool PluginManifest::isValidID(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  // Spelled-out ranges don't depend on the locale, as std::isalpha does.
  const auto isAsciiLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!isAsciiLetter(id.front())) return false;
  for (const char c : id) {
    if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_') return false;
  }
  return true;
}

// An empty result means that the manifest is valid. Nothing returns early, so later checks must
// cope with values that earlier ones have already refused.
std::vector<std::string> PluginManifest::validate() const {
  std::vector<std::string> problems;
  // Only a format above this engine's version is refused; an equal or lower one passes.
  if (format > PluginProtocol::version) {
    problems.push_back("It needs a newer version of " + std::string(AppInfo::name) +
                       " (plugin protocol " +
                       std::to_string(format) + "; this is " +
                       std::to_string(PluginProtocol::version) + ")");
  }
  if (!isValidID(id)) {
    problems.push_back("id \u201C" + id +
                       "\u201D must start with a letter and use only letters, numbers, - and _");
  }
  if (text::trimmedSpacesAndTabs(name).empty()) problems.push_back("name is empty");

  // Events and actions are checked as one list, so an event and an action can't share a key.
  // Outputs and parameters are checked within their own item, so two actions may both have an
  // output "id".
  std::vector<std::string> itemKeys = keysOf(events);
  for (const std::string& key : keysOf(actions)) itemKeys.push_back(key);
  checkKeys(itemKeys, "event/action", problems);

  for (const Event& event : events) checkKeys(keysOf(event.outputs), event.key + " output", problems);

  for (const Action& action : actions) {
    const std::string& k = action.key;
    checkKeys(keysOf(action.params), k + " parameter", problems);
    checkKeys(keysOf(action.outputs), k + " output", problems);
    // Asking for "not above 0" also catches NaN, which a plain "at most 0" would let through. 3600
    // itself is allowed and 0 isn't.
    if (!(action.timeout > 0) || action.timeout > 3600) {
      problems.push_back(k + " timeout must be between 0 and 3600 seconds");
    }
    if (action.command && action.command->empty()) problems.push_back(k + " command is empty");
    const int ways = int(action.command.has_value()) + int(action.open.has_value()) +
                     int(action.applescript.has_value());
    // Having none of the three is valid: runAction then hands the action to the transport.
    if (ways > 1) problems.push_back(k + " can have only one of command, open and applescript");
    if (action.open && !isLinkTemplate(*action.open)) {
      problems.push_back(k + " open must be a URL such as myapp://run?x={{x}}");
    }
    for (const Param& param : action.params) {
      if (param.kind == "choice" && param.choices.empty()) {
        problems.push_back(k + " parameter \u201C" + param.key + "\u201D is a choice with no choices");
      }
    }
  }

  for (const std::string& entry : iconApps) {
    if (!isBundleIdentifierLike(entry)) {
      problems.push_back("iconApps entry \u201C" + entry +
                         "\u201D must be an app's ID, such as com.example.app");
    }
  }
  if (events.empty() && actions.empty()) problems.push_back("it declares no events or actions");
  return problems;
}

}  // namespace brindlet
