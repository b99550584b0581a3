/*
 * Splits template text into literal text and {{references}}, and fills the references in through a
 * lookup. tokenize does the splitting for the constructor, pieces and mapReferences; its tokens
 * keep their raw text, so joined in order they give back the input. scanPath decides what counts
 * as a path, both inside braces and for parsePath. Braces that hold no valid path stay ordinary
 * text.
 */
#include "model/template.h"

#include <algorithm>

namespace brindlet {

namespace {

using Path = Value::Path;
using Characters = std::vector<std::string_view>;

constexpr std::string_view escape = "\\{{";

bool isBlank(std::string_view character) {
  return text::trimmedSpacesAndTabs(character).empty();
}

bool isIdentifierStart(std::string_view character) {
  return character == "_" || text::startsWithLetter(character);
}

bool isIdentifierCharacter(std::string_view character) {
  return isIdentifierStart(character) || text::startsWithNumber(character);
}

// Reads a path from characters [begin, end). With allowBlanks, spaces and tabs may surround
// the path. Stops at the first character that cannot belong, so scanning is linear overall
// even when a text holds many unclosed or invalid braces.
std::optional<Path> scanPath(const Characters& chars, std::size_t begin, std::size_t end,
                             bool allowBlanks) {
  if (allowBlanks) {
    while (begin < end && isBlank(chars[begin])) ++begin;
  }
  // An empty last name means that a name is still expected. This is how an empty path, ".a",
  // "a..b" and "a." are all refused.
  Path path(1);
  for (std::size_t i = begin; i < end; ++i) {
    const std::string_view c = chars[i];
    if (c == ".") {
      if (path.back().empty()) return std::nullopt;
      path.emplace_back();
      continue;
    }
    // Only the very first character of the path is barred from being a digit: "items.0" is a path,
    // "0.items" is not.
    const bool startsIdentifier = path.size() == 1 && path.back().empty();
    if (startsIdentifier ? isIdentifierStart(c) : isIdentifierCharacter(c)) {
      path.back() += c;
      continue;
    }
    // Blanks may end the path but not split it: "a " passes, "a b" does not. Either outcome leaves
    // the loop, so this look ahead runs once per scan.
    if (allowBlanks && std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(i),
                                   chars.begin() + static_cast<std::ptrdiff_t>(end), isBlank)) {
      break;
    }
    return std::nullopt;
  }
  if (path.back().empty()) return std::nullopt;
  return path;
}

}  // namespace

bool operator==(const Template::Segment& a, const Template::Segment& b) {
  if (a.isText() != b.isText()) return false;
  if (a.isText()) return text::canonicallyEqual(*a.textPayload(), *b.textPayload());
  return std::equal(a.referencePath()->begin(), a.referencePath()->end(),
                    b.referencePath()->begin(), b.referencePath()->end(),
                    [](const std::string& x, const std::string& y) {
                      return text::canonicallyEqual(x, y);
                    });
}

Template::Template(std::string_view text) {
  std::string pending;
  for (Token& token : tokenize(text)) {
    if (!token.path) {
      // Escapes join the text around them, so "a\{{b" becomes the single segment "a{{b".
      pending += token.raw == escape ? std::string_view("{{") : std::string_view(token.raw);
      continue;
    }
    if (!pending.empty()) segments_.push_back(Segment::text(std::exchange(pending, {})));
    segments_.push_back(Segment::reference(std::move(*token.path)));
  }
  if (!pending.empty()) segments_.push_back(Segment::text(std::move(pending)));
}

std::vector<Template::Path> Template::references() const {
  std::vector<Path> paths;
  for (const Segment& segment : segments_) {
    if (const Path* path = segment.referencePath()) paths.push_back(*path);
  }
  return paths;
}

Value Template::resolve(const Value::Lookup& lookup) const {
  // A template that is just one reference returns the looked-up value itself, so a number stays a
  // number. With anything around it, even a space, the result is text.
  if (segments_.size() == 1 && segments_.front().isReference()) {
    return lookup(*segments_.front().referencePath());
  }
  std::string resolved;
  for (const Segment& segment : segments_) {
    if (const std::string* literal = segment.textPayload()) {
      resolved += *literal;
    } else {
      resolved += lookup(*segment.referencePath()).stringValue();
    }
  }
  return Value(std::move(resolved));
}

bool Template::isIdentifier(std::string_view text) {
  // Of the ASCII characters only "_", the letters and the digits belong to an identifier.
  if (text::isAscii(text)) {
    // Must accept the same names as scanPath, which decides for texts with other characters.
    const auto isStart = [](char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isWord = [&](char c) { return isStart(c) || (c >= '0' && c <= '9'); };
    return !text.empty() && isStart(text.front()) && std::all_of(text.begin(), text.end(), isWord);
  }
  auto path = parsePath(text);
  // A dotted path such as "a.b" parses but has two names, so it is no identifier.
  return path && path->size() == 1;
}

std::string Template::pathText(const Path& path) {
  std::string joined;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) joined += '.';
    joined += path[i];
  }
  return joined;
}

std::optional<Template::Path> Template::parsePath(std::string_view text) {
  const Characters chars = text::characters(text);
  return scanPath(chars, 0, chars.size(), false);
}

std::vector<Template::Token> Template::tokenize(std::string_view text) {
  // Every reference and every escape holds "{{": a text without it is one piece of text, told
  // without splitting a long text into its characters.
  if (text.find("{{") == std::string_view::npos) {
    if (text.empty()) return {};
    return {Token{std::string(text), std::nullopt}};
  }
  const Characters chars = text::characters(text);
  const std::size_t n = chars.size();
  auto is = [&](std::size_t i, std::string_view c) { return i < n && chars[i] == c; };
  // The characters are views into text, so the pointer difference is a byte offset; position n
  // stands for the end.
  auto offset = [&](std::size_t i) {
    return i < n ? static_cast<std::size_t>(chars[i].data() - text.data()) : text.size();
  };

  // nextClose[i]: the first position from i on where "}}" begins, or n when there is none.
  std::vector<std::size_t> nextClose(n + 1, n);
  // Filled from the back, so each entry can fall back on the next. For "a}}}" the entries are 1,
  // 1, 2, 4, 4.
  for (std::size_t i = n; i-- > 0;) {
    nextClose[i] = is(i, "}") && is(i + 1, "}") ? i : nextClose[i + 1];
  }

  std::vector<Token> tokens;
  std::size_t pendingBegin = 0;
  // Does not move pendingBegin; the caller sets it after adding its own token.
  auto emitPending = [&](std::size_t end) {
    if (pendingBegin < end) {
      tokens.push_back({std::string(text.substr(offset(pendingBegin), offset(end) - offset(pendingBegin))),
                        std::nullopt});
    }
  };

  std::size_t i = 0;
  while (i < n) {
    // Tested before the opening braces and skipped as a whole, so in "\{{a}}" the rest, "a}}", is
    // plain text.
    if (is(i, "\\") && is(i + 1, "{") && is(i + 2, "{")) {
      emitPending(i);
      tokens.push_back({std::string(escape), std::nullopt});
      i += 3;
      pendingBegin = i;
      continue;
    }
    if (is(i, "{") && is(i + 1, "{")) {
      // Both braces were found, so i + 2 is at most n, the last entry of nextClose.
      const std::size_t close = nextClose[i + 2];
      if (close < n) {
        if (auto path = scanPath(chars, i + 2, close, true)) {
          emitPending(i);
          const std::size_t end = close + 2;
          tokens.push_back({std::string(text.substr(offset(i), offset(end) - offset(i))),
                            std::move(path)});
          i = end;
          pendingBegin = i;
          continue;
        }
      }
    }
    // Moves on by one character only, so "{{{a}}" fails at the first brace and then gives the text
    // "{" and a reference to a.
    ++i;
  }
  emitPending(n);
  return tokens;
}

std::vector<Template::Piece> Template::pieces(std::string_view text) {
  std::vector<Piece> pieces;
  for (Token& token : tokenize(text)) pieces.emplace_back(std::move(token.raw), std::move(token.path));
  return pieces;
}

std::string Template::mapReferences(std::string_view text, const PathTransform& transform) {
  std::string rewritten;
  for (const Token& token : tokenize(text)) {
    if (token.path) {
      // References are written anew, so "{{ a.b }}" loses its blanks even when the path stays the
      // same. Other text, escapes included, is copied as it was.
      rewritten += "{{" + pathText(transform(*token.path)) + "}}";
    } else {
      rewritten += token.raw;
    }
  }
  return rewritten;
}

}  // namespace brindlet
