#pragma once
// The addresses the adapters build: query strings and path segments, percent-encoded.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindlet {

using QueryItems = std::vector<std::pair<std::string, std::string>>;

// The base address with the items as its query, in order (names repeated as given), each name
// and value percent-encoded as a query item ("&", "=" and "+" included, so "types[]" becomes
// "types%5B%5D" and a plus sign "%2B"). A query or fragment the base had is replaced.
std::string paymentQuery(std::string_view base, const QueryItems& items);

// The text percent-encoded as one path segment ("/", "?" and "#" included).
std::string pathSegment(std::string_view text);

// The parts of an absolute address as far as the network path judges it.
struct UrlParts {
  std::string scheme;    // as written
  bool hasUser = false;  // a user part before an "@"
  std::string host;      // as written
  bool hasPort = false;  // an explicit port, whatever its number
};

// Nothing when the text is not an absolute address with a host.
std::optional<UrlParts> splitUrl(std::string_view url);

}  // namespace brindlet
