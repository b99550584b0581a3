/*
 * Splits a web address into checked parts and writes it out again from them. parse cuts the text
 * from the outside in: scheme, fragment, query, path, user and password, port, and what is left is
 * the host. Each part is checked against its own set of characters before it is stored, and the
 * first failure refuses the whole address. Escapes are checked but never decoded, so text()
 * repeats them as they were written.
 */
#include "http/web_address.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/url.h"

namespace brindlet {

namespace {

// What may stand in the user name, the path, the query and the fragment besides letters,
// digits, "-._~" and escapes: RFC 3986's sub-delimiters and the characters each part adds
// (and the brackets that forms often put in a query).
constexpr std::string_view userCharacters = "!$&'()*+,;=:";
constexpr std::string_view pathCharacters = "!$&'()*+,;=:@/";
constexpr std::string_view queryCharacters = "!$&'()*+,;=:@/?[]";

// Whether every character is unreserved, one of `extra`, or a "%" escape of two hexadecimal
// digits.
bool consistsOf(std::string_view text, std::string_view extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 refuses it, while
      // "%41" passes.
      if (i + 2 >= text.size() || !text::isAsciiHexDigit(text[i + 1]) || !text::isAsciiHexDigit(text[i + 2])) {
        return false;
      }
      // Steps over the two digits; the loop's own increment then passes the last of them.
      i += 2;
    } else if (!isUnreservedUrlCharacter(c) && extra.find(c) == std::string_view::npos) {
      return false;
    }
  }
  // Empty text passes, so a caller that needs something there must test for it, as parse does for
  // the host.
  return true;
}

std::string lowercased(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// "[" IPv6 or future address "]": hexadecimal digits, colons and points, or "v" and more.
bool isIpLiteral(std::string_view host) {
  // Three is the shortest length with something between the brackets, so "[]" is refused.
  if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  return std::all_of(inside.begin(), inside.end(), [](char c) {
    return text::isAsciiHexDigit(c) || c == ':' || c == '.';
  });
}

bool isPort(std::string_view port) {
  // The limit of five digits also keeps std::stoi within range, as 99999 is the most it can meet.
  // Leading zeros count towards the five.
  if (port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), text::isAsciiDigit)) return false;
  return std::stoi(std::string(port)) <= 65535;
}

}  // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  WebAddress address;
  address.scheme = lowercased(text.substr(0, colon));
  if (address.scheme != "http" && address.scheme != "https") return std::nullopt;
  std::string_view rest = text.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);

  if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    if (!consistsOf(rest.substr(hash + 1), queryCharacters)) return std::nullopt;
    rest = rest.substr(0, hash);
  }
  if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
    const std::string_view query = rest.substr(question + 1);
    if (!consistsOf(query, queryCharacters)) return std::nullopt;
    address.query = std::string(query);
    rest = rest.substr(0, question);
  }
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  if (slash != std::string_view::npos) {
    const std::string_view path = rest.substr(slash);
    if (!consistsOf(path, pathCharacters)) return std::nullopt;
    address.path = std::string(path);
  }

  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userInfo = authority.substr(0, at);
    if (!consistsOf(userInfo, userCharacters)) return std::nullopt;
    // The first colon splits, so "u:p:q@h" has the user "u" and the password "p:q".
    const std::size_t split = userInfo.find(':');
    address.user = std::string(userInfo.substr(0, split));
    if (split != std::string_view::npos) address.password = std::string(userInfo.substr(split + 1));
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  const std::size_t portColon = authority.rfind(':');
  // A colon with "]" somewhere after it belongs to the bracketed address: "[::1]" has no port,
  // "[::1]:8080" has 8080.
  if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
    const std::string_view port = authority.substr(portColon + 1);
    if (!isPort(port)) return std::nullopt;
    address.port = std::string(port);
    host = authority.substr(0, portColon);
  }
  // A host name: letters, digits, "-._~" and escapes; or an IP address in brackets.
  const bool usableHost =
      host.starts_with('[') ? isIpLiteral(host) : !host.empty() && consistsOf(host, "");
  if (!usableHost) return std::nullopt;
  address.host = std::string(host);
  return address;
}

std::string WebAddress::text() const {
  std::string out = scheme + "://";
  if (user) out += *user + (password ? ":" + *password : "") + "@";
  out += host;
  if (port) out += ":" + *port;
  out += path.empty() ? "/" : path;
  if (query) out += "?" + *query;
  return out;
}

}  // namespace brindlet
