#include "net/http_client.h"

#include "net/pooled_http_client.h"

namespace brindlet {

namespace {

// Transfers mostly wait on the network, so a few more threads than cores cost little.
constexpr std::size_t sharedThreads = 8;

}  // namespace

HttpClient& HttpClient::shared() {
  // Never destroyed: a transfer still running when the process exits must not find its pool
  // gone.
  static HttpClient* const client = new PooledHttpClient(loadHttpTransport(), sharedThreads);
  return *client;
}

}  // namespace brindlet
