#pragma once
// HTTP for the engine: a request is awaited without ever blocking the awaiting coroutine's
// executor (a strand or an event loop).
#include <asio/awaitable.hpp>

#include "async/cancellation.h"
#include "http/http_message.h"

namespace brindlet {

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Sends the request (see HttpRequest for what is sent and refused), follows redirects and
  // gives the final answer whatever its status, resuming on the awaiting coroutine's executor.
  // A failed transfer throws BrindletError with the transport's sentence; cancelling `token`
  // ends the exchange and throws CancelledError. Several sends may be in flight at once.
  virtual asio::awaitable<HttpResponse> send(HttpRequest request, CancellationToken token) = 0;
};

}  // namespace brindlet
