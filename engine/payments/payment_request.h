#pragma once
// What an adapter asks the network for and what comes back, and the fetch function that carries
// one to the other. Adapters reach the network only through the fetch they are handed.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <asio/awaitable.hpp>

namespace brindlet {

using PaymentHeaders = std::map<std::string, std::string>;

// Always a read (a GET); the network path adds the JSON accept header.
struct PaymentRequest {
  std::string url;  // absolute, https, with its query
  PaymentHeaders headers;

  friend bool operator==(const PaymentRequest&, const PaymentRequest&) = default;
};

struct PaymentResponse {
  int status = 0;
  std::string body;
  PaymentHeaders headers;

  // A response with that body and no headers, for substitute fetch functions.
  static PaymentResponse json(int status, std::string_view body) {
    return {status, std::string(body), {}};
  }
};

// Gives the response whatever its status; throws only when the request is refused or gets no
// answer at all. Safe to call from any coroutine, several at once.
using PaymentFetch = std::function<asio::awaitable<PaymentResponse>(PaymentRequest request)>;

}  // namespace brindlet
