#pragma once
// Reading links: the one URL reader of the engine. It is lenient the way people's links need:
// characters that a URL may not hold (a space, a quotation mark, a letter outside ASCII) are
// read as they stand rather than refused. It refuses only an empty text and an authority it
// can't read (an unclosed "[", a port that isn't a number).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ascii.h"

namespace brindlet {

class Url {
 public:
  struct QueryItem {
    std::string name;
    std::optional<std::string> value;  // none for an item written without "="
    friend bool operator==(const QueryItem&, const QueryItem&) = default;
  };

  static std::optional<Url> parse(std::string_view text);

  // Empty when the text starts with no scheme (a letter, then letters, digits, "+", "-" or
  // ".", then ":"). As written.
  const std::string& scheme() const { return scheme_; }
  bool hasScheme() const { return !scheme_.empty(); }
  // The host after "//", percent-decoded; none without "//".
  const std::optional<std::string>& host() const { return host_; }
  // The path, percent-decoded (a sequence that doesn't decode to UTF-8 stays as written).
  const std::string& path() const { return path_; }
  // The query's items, in order: split at "&", then at the first "=", names and values
  // percent-decoded, "+" kept as a plus sign. None when there is no "?".
  std::vector<QueryItem> queryItems() const;

 private:
  std::string scheme_;
  std::optional<std::string> host_;
  std::string path_;
  std::optional<std::string> query_;
};

// The characters an address holds as they are in every part (RFC 3986's unreserved ones):
// ASCII letters and digits, "-", ".", "_" and "~". (Inline: the HTTP module compiles the
// engine's address check into itself and links nothing else of the engine.)
constexpr bool isUnreservedUrlCharacter(char32_t c) {
  return text::isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
// The characters of a scheme after its first letter: ASCII letters and digits, "+", "-", ".".
constexpr bool isUrlSchemeCharacter(char32_t c) {
  return text::isAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.';
}

// The text with each "%" and two hexadecimal digits replaced by that byte; nothing when the
// result isn't UTF-8.
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace brindlet
