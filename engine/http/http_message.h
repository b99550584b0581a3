#pragma once
// One HTTP exchange as plain values: what is sent and what came back.
#include <chrono>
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
};

struct HttpResponse {
  int status = 0;
  // The final answer's headers (after any redirects), in the order received.
  std::vector<HttpHeader> headers;
  // The final answer's bytes, decompressed when the server compressed them.
  std::string body;
};

}  // namespace brindlet
