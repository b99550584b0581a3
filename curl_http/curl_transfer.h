#pragma once
// One HTTP exchange carried out with libcurl.
#include <curl/curl.h>

#include <atomic>

#include "http/http_transport.h"

namespace brindlet {

class CurlTransfer final : public HttpTransfer {
 public:
  explicit CurlTransfer(HttpRequest request);
  ~CurlTransfer() override;
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  HttpResponse run() override;
  void cancel() override;

 private:
  // Drives the transfer until it ends or is cancelled; gives libcurl's result.
  CURLcode perform(CURL* easy);

  HttpRequest request_;
  // Made up front, so that cancel() can wake a transfer that waits for the network.
  CURLM* multi_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace brindlet
