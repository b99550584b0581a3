#pragma once
// One HTTP exchange as plain values: what is sent and what came back.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace brindlet {

struct HttpHeader {
  std::string name;
  std::string value;
  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

struct HttpRequest {
  // Sent as written; empty counts as "GET". It must be an HTTP token (letters, digits and
  // !#$%&'*+-.^_`|~), or the exchange is refused.
  std::string method = "GET";
  // Only http and https addresses are fetched, also when a redirect points elsewhere.
  std::string url;
  // Sent in this order; an empty value is sent as an empty value. Names and values holding a
  // line break or a NUL character are refused.
  std::vector<HttpHeader> headers;
  // Sent when not empty, with no content type of its own.
  std::string body;
  // For the whole exchange, redirects included; zero for no limit.
  std::chrono::milliseconds timeout{0};

  // Options for exchanges that must go exactly where they are sent. Cookies are never kept,
  // and nothing of an exchange is ever written out (headers may carry keys).
  //
  // Redirects are followed (up to 10); when false a redirect's own answer is given as it came.
  bool followRedirects = true;
  // Only https addresses are fetched.
  bool httpsOnly = false;
  // The path goes out exactly as written: "/../" and "/./" are not resolved.
  bool pathAsIs = false;
  // The exchange ends when connecting takes longer, or when nothing arrives for this long;
  // zero for no limit.
  std::chrono::milliseconds idleTimeout{0};
  // Reading stops after this many bytes of the answer's body: the answer is given with the body
  // cut there and `cut` set. Zero for the transport's own limit, past which the exchange fails.
  std::size_t bodyLimit = 0;

  // For tests only, and only ever set in code: connections to `hosts` on port 443 go to
  // 127.0.0.1 at `port`, and certificates are checked against the CA in `caFile` instead of
  // the system's. The address and the names checked stay as sent.
  struct LocalRoute {
    std::vector<std::string> hosts;
    int port = 0;
    std::string caFile;
  };
  std::optional<LocalRoute> localRoute{};
};

struct HttpResponse {
  int status = 0;
  // The final answer's headers (after any redirects), in the order received.
  std::vector<HttpHeader> headers;
  // The final answer's bytes, decompressed when the server compressed them.
  std::string body;
  // Whether the body went on past the request's `bodyLimit` (and was cut there).
  bool cut = false;
};

}  // namespace brindlet
