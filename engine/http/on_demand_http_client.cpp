#include "http/on_demand_http_client.h"

#include "http/pooled_http_client.h"

namespace brindlet {

namespace {

// Transfers mostly wait on the network, so a few more threads than cores cost little.
constexpr std::size_t transferThreads = 8;

}  // namespace

HttpClient& OnDemandHttpClient::loaded() {
  std::lock_guard guard(lock_);
  if (!client_) client_ = std::make_unique<PooledHttpClient>(loadHttpTransport(), transferThreads);
  return *client_;
}

asio::awaitable<HttpResponse> OnDemandHttpClient::send(HttpRequest request, CancellationToken token) {
  HttpClient& client = loaded();
  co_return co_await client.send(std::move(request), std::move(token));
}

}  // namespace brindlet
