#pragma once
// An HttpClient that carries out a blocking transport's transfers on threads of its own.
#include <cstddef>
#include <memory>

#include "async/worker_pool.h"
#include "http/http_client.h"
#include "http/http_transport.h"

namespace brindlet {

class PooledHttpClient final : public HttpClient {
 public:
  // `threads` transfers run at once; further sends wait for a free thread.
  PooledHttpClient(std::unique_ptr<HttpTransport> transport, std::size_t threads);

  asio::awaitable<HttpResponse> send(HttpRequest request, CancellationToken token) override;

 private:
  std::unique_ptr<HttpTransport> transport_;
  WorkerPool pool_;
};

}  // namespace brindlet
