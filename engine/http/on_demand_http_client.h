#pragma once
// The program's HTTP client: loads the HTTP module (loadHttpTransport()) on its first request,
// so that only work that fetches something pays for loading libcurl, and then carries out
// transfers on threads of its own.
#include <memory>
#include <mutex>

#include "http/http_client.h"

namespace brindlet {

class OnDemandHttpClient final : public HttpClient {
 public:
  // Throws BrindletError when the module can't be loaded; a later request tries again.
  asio::awaitable<HttpResponse> send(HttpRequest request, CancellationToken token) override;

 private:
  HttpClient& loaded();

  std::mutex lock_;
  std::unique_ptr<HttpClient> client_;
};

}  // namespace brindlet
