// The HTTP module's entry: libcurl behind the engine's HttpTransport.
#include <curl/curl.h>

#include <memory>
#include <utility>

#include "curl_transfer.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

class CurlTransport final : public HttpTransport {
 public:
  // libcurl's global state is set up once and kept: the module stays loaded for the life of the
  // process.
  CurlTransport() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw BrindletError::message("Couldn't set up the web transport");
    }
  }

  std::unique_ptr<HttpTransfer> prepare(HttpRequest request) override {
    return std::make_unique<CurlTransfer>(std::move(request));
  }
};

}  // namespace

}  // namespace brindlet

extern "C" brindlet::HttpTransport* brindlet_http_transport() {
  return new brindlet::CurlTransport();
}
