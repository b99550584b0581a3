#include "core/extras/release_notes.h"

#include <unicode/uchar.h>

#include <array>
#include <utility>

#include "text/text.h"

namespace brindlet::ReleaseNotes {

namespace {

// One left-to-right pass that replaces each tag `takes` accepts ("<" up to the first ">"
// after it; given the text from the "<" on, without the ">") with `replacement`; other "<"
// stay. The first ">" is looked for again only once the scan has passed it, so the pass stays
// linear however many "<" are left open.
template <typename Takes>
std::string replacingTags(std::string_view text, std::string_view replacement, Takes takes) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t end = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (end <= at) end = text.find('>', at + 1);
    if (end == std::string_view::npos) break;
    if (!takes(text.substr(at, end - at))) continue;
    out.append(text.substr(copied, at - copied));
    out.append(replacement);
    copied = end + 1;
    at = end;
  }
  out.append(text.substr(copied));
  return out;
}

bool startsWithDigit(std::string_view text) {
  const std::optional<char32_t> first = text::firstScalar(text);
  return first && u_isdigit(static_cast<UChar32>(*first));
}

// What a line-ending tag begins with: "<br", "</p", "</li", or "</h" and a digit.
bool endsALine(std::string_view tag) {
  return tag.starts_with("<br") || tag.starts_with("</p") || tag.starts_with("</li") ||
         (tag.starts_with("</h") && startsWithDigit(tag.substr(3)));
}

// The five entities the notes use, decoded in one pass; what a decoded "&amp;" gives is not
// read again, so "&amp;lt;" stays "&lt;".
std::string decodingEntities(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> entities{
      {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&amp;", '&'}}};
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    for (const auto& [entity, character] : entities) {
      if (!text.substr(at).starts_with(entity)) continue;
      out.append(text.substr(copied, at - copied));
      out += character;
      copied = at + entity.size();
      at = copied - 1;
      break;
    }
  }
  out.append(text.substr(copied));
  return out;
}

// List items start a "- " line, line breaks and the ends of paragraphs, items and headings end
// one, every other tag goes (in that order, each a pass of its own); entities are decoded after
// that, so escaped markup stays visible text. Each step is linear in the length of the text.
std::string plainText(std::string_view html) {
  const std::string items = replacingTags(html, "\n- ", [](std::string_view tag) { return tag.starts_with("<li"); });
  const std::string lines = replacingTags(items, "\n", endsALine);
  const std::string bare = replacingTags(lines, "", [](std::string_view tag) { return tag.size() > 1; });
  return decodingEntities(bare);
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
