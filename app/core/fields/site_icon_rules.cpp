/*
 * Turns links and page text into host names and https addresses for icons, without fetching
 * anything. The host function is the gate: declaredIcon and Trail::follow both refuse an address
 * whose host it doesn't accept. A page is searched for link elements first, then for the rel and
 * href inside each, and the chosen href is made absolute before it meets that gate. A Trail
 * remembers hosts between calls, so the order of its follow calls matters.
 */
#include "core/fields/site_icon_rules.h"

#include <QUrl>

#include <algorithm>
#include <chrono>

#include "base/brindlet_error.h"
#include "logic/regex.h"
#include "text/host_name.h"
#include "text/text.h"

namespace brindlet::SiteIconRules {

namespace {

using namespace std::chrono_literals;

// A page of 200,000 bytes is searched in a few milliseconds; this only stops a search gone wrong.
constexpr MatchTimeLimit pageSearchLimit{500ms};

// Upper-case letters fail, so a name has to be lower-cased before it gets here.
bool isNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool isPublicName(std::string_view host) {
  if (host.empty() || !std::all_of(host.begin(), host.end(), isNameCharacter)) return false;
  if (host.find('.') == std::string_view::npos || host.starts_with('.') || host.ends_with('.') ||
      host.find("..") != std::string_view::npos) {
    return false;
  }
  if (host == "localhost" || host.ends_with(".local")) return false;
  // Refuses names made of digits and dots alone, such as 127.0.0.1.
  return !std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

QUrl parsed(std::string_view text) {
  // Strict mode makes a malformed address invalid, where Qt's default mode would try to repair it.
  return QUrl(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
}

// The link elements of a page, and the rel and href attributes inside one (the patterns always
// compile; they are compiled once).
struct PagePatterns {
  Regex link = *Regex::compile("<link\\b[^>]*>", {.caseInsensitive = true});
  // The value has to stand in quotes, single or double, and can't be empty.
  Regex rel = *Regex::compile("\\brel\\s*=\\s*[\"']([^\"']+)[\"']", {.caseInsensitive = true});
  Regex href = *Regex::compile("\\bhref\\s*=\\s*[\"']([^\"']+)[\"']", {.caseInsensitive = true});
};

const PagePatterns& patterns() {
  static const PagePatterns compiled;
  return compiled;
}

// The first capture of the pattern in the text, when it matches.
std::optional<std::string> firstCapture(const Regex& regex, std::string_view text) {
  std::vector<std::vector<std::string>> matches = regex.allMatches(text, pageSearchLimit);
  if (matches.empty()) return std::nullopt;
  // Index 0 holds the whole match, so the first group is at 1; the pattern must have a group.
  return std::move(matches.front()[1]);
}

}  // namespace

std::optional<std::string> host(std::string_view link) {
  const QUrl url = parsed(text::trimmedWhitespaceAndNewlines(link));
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme != u"https" && scheme != u"http") return std::nullopt;
  const std::string name = url.host(QUrl::FullyDecoded).toStdString();
  if (name.empty()) return std::nullopt;
  std::optional<std::string> ascii = text::asciiHostName(name);
  // Checked after the conversion to ASCII, because isPublicName would refuse each letter of
  // another script.
  if (!ascii || !isPublicName(*ascii)) return std::nullopt;
  return ascii;
}

std::optional<std::string> resolved(std::string_view base, std::string_view link) {
  const QUrl page = parsed(base);
  const QUrl relative = parsed(link);
  if (!page.isValid() || !relative.isValid()) return std::nullopt;
  const QUrl absolute = page.resolved(relative);
  // Still relative when the base has no scheme to lend. With a full base whose path is /a/b,
  // "icon.png" becomes /a/icon.png.
  if (!absolute.isValid() || absolute.isRelative()) return std::nullopt;
  return absolute.toString(QUrl::FullyEncoded).toStdString();
}

std::optional<std::string> declaredIcon(std::string_view html, std::string_view page) {
  struct Candidate {
    std::string rel;
    std::string href;
  };
  std::vector<Candidate> candidates;
  try {
    for (const std::vector<std::string>& element : patterns().link.allMatches(html, pageSearchLimit)) {
      const std::optional<std::string> rel = firstCapture(patterns().rel, element[0]);
      if (!rel) continue;
      std::string lowered = text::lowercased(*rel);
      // A substring test, so "shortcut icon" and "apple-touch-icon" both count; an element without
      // a usable href is passed over below.
      if (lowered.find("icon") == std::string::npos) continue;
      if (std::optional<std::string> href = firstCapture(patterns().href, element[0])) {
        candidates.push_back({std::move(lowered), std::move(*href)});
      }
    }
  } catch (const BrindletError&) {
    return std::nullopt;  // the search ran too long: the page declares nothing usable
  }
  if (candidates.empty()) return std::nullopt;
  const auto touch = std::find_if(candidates.begin(), candidates.end(), [](const Candidate& c) {
    return c.rel.find("apple-touch-icon") != std::string::npos;
  });
  // Page order decides among equals. Just this one candidate is tried: if its address is refused
  // below, the result is nothing.
  const Candidate& chosen = touch != candidates.end() ? *touch : candidates.front();
  std::optional<std::string> address = resolved(page, chosen.href);
  // QUrl lower-cases the scheme, so the plain prefix test also holds for a link written with
  // "HTTPS:".
  if (!address || !address->starts_with("https://") || !host(*address)) return std::nullopt;
  return address;
}

bool Trail::follow(std::string_view target) {
  const std::optional<std::string> name = host(target);
  // Recorded before the decision, so a host reached by a plain http redirect is still in seen()
  // although it isn't followed. With six hosts seen, a new seventh is added and then refused, as
  // is every later target, known or not.
  if (name && std::find(seen_.begin(), seen_.end(), *name) == seen_.end()) seen_.push_back(*name);
  return name && target.starts_with("https://") && seen_.size() < maxHosts;
}

std::vector<std::string> conventionalAddresses(std::string_view host) {
  const std::string root = "https://" + std::string(host) + "/";
  // The names are joined on unchecked, so the caller passes a bare host without scheme or slash.
  return {root + "apple-touch-icon.png", root + "favicon.ico"};
}

}  // namespace brindlet::SiteIconRules
