/*
 * Turns a comma-separated wildcard list into one anchored regular expression and judges names with
 * it. A pattern passes through source, which joins the translated pieces as alternatives, and
 * regex, which compiles them; the fits overload that takes a compiled Regex does the matching,
 * while the other compiles the pattern again on each call.
 */
#include "logic/name_pattern.h"

#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::NamePattern {

namespace {

std::string translated(std::string_view piece) {
  std::string out;
  for (std::string_view character : text::characters(piece)) {
    if (character == "*") {
      out += ".*";
    } else if (character == "?") {
      out += '.';
    } else {
      out += Regex::escaped(character);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> source(std::string_view pattern) {
  std::string alternatives;
  std::size_t start = 0;
  while (start <= pattern.size()) {
    std::size_t comma = pattern.find(',', start);
    if (comma == std::string_view::npos) comma = pattern.size();
    const std::string_view piece =
        text::trimmedSpacesAndTabs(pattern.substr(start, comma - start));
    if (!piece.empty()) {
      if (!alternatives.empty()) alternatives += '|';
      alternatives += translated(piece);
    }
    start = comma + 1;
  }
  if (alternatives.empty()) return std::nullopt;
  // The group makes both anchors hold for every alternative: "*.dmg, a?" becomes ^(?:.*\.dmg|a.)$,
  // whereas without it ^ would bind to the first piece alone and $ to the last.
  return "^(?:" + alternatives + ")$";
}

std::optional<Regex> regex(std::string_view pattern) {
  const auto expression = source(pattern);
  if (!expression) return std::nullopt;
  return Regex::compile(*expression, {.caseInsensitive = true, .dotMatchesLineBreaks = true});
}

bool fits(std::string_view name, std::string_view pattern, MatchTimeLimit limit) {
  return fits(name, regex(pattern), limit);
}

bool fits(std::string_view name, const std::optional<Regex>& compiled, MatchTimeLimit limit) {
  if (!compiled) return true;
  try {
    return compiled->findsMatch(name, limit);
  } catch (const BrindletError&) {
    return false;
  }
}

}  // namespace brindlet::NamePattern
