#include "core/extras/release_notes.h"

#include <array>
#include <utility>

#include "core/replace_all.h"
#include "logic/regex.h"
#include "text/text.h"

namespace brindlet::ReleaseNotes {

namespace {

// List items start a "- " line, line breaks and the ends of paragraphs, items and headings end
// one, every other tag goes; entities are decoded after that, the ampersand last, so escaped
// markup stays visible text.
std::string plainText(std::string_view html) {
  static const std::array<std::pair<Regex, std::string_view>, 3> tags{{
      {*Regex::compile("<li[^>]*>"), "\n- "},
      {*Regex::compile("<(br|/p|/li|/h\\d)[^>]*>"), "\n"},
      {*Regex::compile("<[^>]+>"), ""},
  }};
  std::string text(html);
  for (const auto& [pattern, replacement] : tags) text = pattern.replacingMatches(text, replacement);
  for (const auto& [entity, character] : std::array<std::pair<std::string_view, std::string_view>, 5>{
           {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}}) {
    replaceAll(text, entity, character);
  }
  return text;
}

bool startsWithWhiteSpace(std::string_view line) {
  const std::optional<char32_t> first = text::firstScalar(line);
  return first && text::isWhiteSpaceProperty(*first);
}

}  // namespace

std::vector<Point> points(std::optional<std::string_view> text, std::optional<std::string_view> format) {
  if (!text) return {};
  const std::string source = format == std::string_view("html") ? plainText(*text) : std::string(*text);
  std::vector<Point> list;
  for (const std::string_view line : text::splitLines(source)) {
    const std::string_view trimmed = text::trimmedSpacesAndTabs(line);
    if (trimmed.empty()) continue;
    if (trimmed.starts_with("- ") || trimmed.starts_with("* ")) {
      list.push_back({std::string(text::trimmedSpacesAndTabs(trimmed.substr(2))), startsWithWhiteSpace(line)});
    } else if (!list.empty()) {
      list.back().text += ' ';
      list.back().text += trimmed;
    } else {
      list.push_back({std::string(trimmed), false});
    }
  }
  return list;
}

}  // namespace brindlet::ReleaseNotes
