/*
 * Splits a link into scheme, host, path and query, and decodes percent sequences only after the
 * splitting, so an encoded separator never divides a part. Parsing peels the text from both ends:
 * the scheme first, then the fragment, then the query, and what is left is an authority with a
 * path or a path alone. The query is stored as written and is split and decoded anew at each
 * request for its items.
 */
#include "text/url.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/text.h"

namespace brindlet {

namespace {

// Returns the length without the colon, or 0 when there is no scheme. Any word before a colon
// qualifies, so "localhost:80" has the scheme "localhost".
std::size_t schemeLength(std::string_view text) {
  if (text.empty() || !text::isAsciiLetter(text.front())) return 0;
  std::size_t end = 1;
  while (end < text.size() && isUrlSchemeCharacter(text[end])) ++end;
  return end < text.size() && text[end] == ':' ? end : 0;
}

// All or nothing: in "%41%FF" the bad byte keeps "%41" from being decoded too.
std::string decodedOrRaw(std::string_view text) {
  auto decoded = percentDecoded(text);
  return decoded ? std::move(*decoded) : std::string(text);
}

// The host of an authority ("user@host:port"), or nothing when the authority can't be read.
std::optional<std::string> hostOf(std::string_view authority) {
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  // Brackets come first because the colons inside them separate no port: "[::1]:80" gives the host
  // "[::1]", brackets kept, and the port "80".
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // The port is only checked, then dropped. An empty one, as in "host:", passes.
  if (!std::all_of(port.begin(), port.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return std::nullopt;
  }
  return decodedOrRaw(host);
}

}  // namespace

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && text::hexDigitValue(text[i + 1]) >= 0 &&
        text::hexDigitValue(text[i + 2]) >= 0) {
      out += static_cast<char>(text::hexDigitValue(text[i + 1]) * 16 + text::hexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  // Checked over the whole result, since one character may span several sequences, as "%C3%A9"
  // does.
  if (!text::isValidUtf8(out)) return std::nullopt;
  return out;
}

std::optional<Url> Url::parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Url url;
  if (const std::size_t length = schemeLength(text); length > 0) {
    url.scheme_ = std::string(text.substr(0, length));
    text.remove_prefix(length + 1);
  }
  // The fragment goes before the query is looked for, so a "?" after "#" starts no query.
  if (const auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
  if (const auto question = text.find('?'); question != std::string_view::npos) {
    url.query_ = std::string(text.substr(question + 1));
    text = text.substr(0, question);
  }
  if (text.starts_with("//")) {
    text.remove_prefix(2);
    const auto slash = text.find('/');
    auto host = hostOf(text.substr(0, slash));
    if (!host) return std::nullopt;
    url.host_ = std::move(host);
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
  }
  url.path_ = decodedOrRaw(text);
  return url;
}

std::vector<Url::QueryItem> Url::queryItems() const {
  std::vector<QueryItem> items;
  if (!query_) return items;
  std::string_view rest = *query_;
  for (;;) {
    const auto amp = rest.find('&');
    const std::string_view piece = rest.substr(0, amp);
    const auto equals = piece.find('=');
    if (equals == std::string_view::npos) {
      items.push_back({decodedOrRaw(piece), std::nullopt});
    } else {
      items.push_back({decodedOrRaw(piece.substr(0, equals)), decodedOrRaw(piece.substr(equals + 1))});
    }
    // Leaving only after the last piece keeps empty ones: "a=1&&b" gives three items, the middle
    // one with an empty name and no value.
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return items;
}

}  // namespace brindlet
