#pragma once
// Web addresses as the HTTP client takes them: http or https, a host, and only characters
// that may stand in an address. The client is handed only what was checked, written out again
// from the parts, so that no guess of its own can send a request anywhere else.
#include <optional>
#include <string>
#include <string_view>

namespace brindlet {

struct WebAddress {
  std::string scheme;                   // "http" or "https", lower case
  std::optional<std::string> user;      // as written, percent escapes kept
  std::optional<std::string> password;  // only with a user
  std::string host;                     // never empty; an IPv6 address keeps its brackets
  std::optional<std::string> port;      // digits
  std::string path;                     // empty or starting with "/"
  std::optional<std::string> query;     // after the "?"

  // "scheme://[user[:password]@]host[:port][/path][?query][#fragment]": scheme http or https
  // in any case, a non-empty host, a port of one to five digits up to 65535, and otherwise
  // only the characters RFC 3986 allows, every "%" starting an escape of two hexadecimal
  // digits. Nothing for anything else, such as "localhost:8080/x", "http:/host/x",
  // "http:///host/x" or "mailto:someone@host". The fragment is dropped.
  static std::optional<WebAddress> parse(std::string_view text);

  // The address written out again from its parts, without the fragment.
  std::string text() const;
};

}  // namespace brindlet
