/*
 * Each send becomes a transfer that runs on a pool thread while the coroutine waits, and the
 * token's callback shares ownership of that same transfer.
 */
#include "http/pooled_http_client.h"

#include <utility>

namespace brindlet {

PooledHttpClient::PooledHttpClient(std::unique_ptr<HttpTransport> transport, std::size_t threads)
    : transport_(std::move(transport)), pool_(threads) {}

asio::awaitable<HttpResponse> PooledHttpClient::send(HttpRequest request, CancellationToken token) {
  token.checkCancelled();
  std::shared_ptr<HttpTransfer> transfer = transport_->prepare(std::move(request));
  // Registered before the transfer is queued, so a cancellation that comes while it waits for a
  // thread reaches it too.
  const auto stopOnCancel = token.onCancel([transfer] { transfer->cancel(); });
  auto exchange = [transfer] { return transfer->run(); };
  co_return co_await runBlocking(pool_, std::move(exchange));
}

}  // namespace brindlet
