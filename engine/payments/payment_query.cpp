#include "payments/payment_query.h"

#include "text/url.h"

namespace brindlet {

namespace {

// Keeps the unreserved characters and those of `kept`; every other byte becomes %XX.
std::string urlEscaped(std::string_view text, std::string_view kept) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    if (isUnreservedUrlCharacter(c) || kept.find(c) != std::string_view::npos) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    }
  }
  return out;
}

// What a query allows besides the unreserved characters, less "&", "=" and "+", which would
// change what a name or value says.
constexpr std::string_view queryKept = "!$'()*,;:@/?";
// What a path segment allows besides the unreserved characters.
constexpr std::string_view segmentKept = "!$&'()*+,;=:@";

}  // namespace

std::string paymentQuery(std::string_view base, const QueryItems& items) {
  std::string address(base.substr(0, base.find_first_of("?#")));
  char separator = '?';
  for (const auto& [name, value] : items) {
    address += separator;
    address += urlEscaped(name, queryKept) + '=' + urlEscaped(value, queryKept);
    separator = '&';
  }
  return address;
}

std::string pathSegment(std::string_view text) { return urlEscaped(text, segmentKept); }

std::optional<UrlParts> splitUrl(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || url.substr(colon + 1, 2) != "//") {
    return std::nullopt;
  }
  UrlParts parts;
  parts.scheme = std::string(url.substr(0, colon));
  std::string_view authority = url.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    parts.hasUser = true;
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  if (const std::size_t port = host.find(':'); port != std::string_view::npos) {
    parts.hasPort = true;
    host = host.substr(0, port);
  }
  if (host.empty()) return std::nullopt;
  parts.host = std::string(host);
  return parts;
}

}  // namespace brindlet
