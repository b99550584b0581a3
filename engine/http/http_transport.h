#pragma once
// The blocking side of HTTP, as the HTTP module (libbrindlet-curl-http.so, built on libcurl) offers
// it. The module is kept out of the executable so that commands which never fetch anything do
// not pay for loading libcurl; the engine reaches it through HttpClient (http_client.h).
#include <memory>

#include "http/http_message.h"

namespace brindlet {

// One exchange, prepared and not yet started.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  // Carries out the exchange on the calling thread, following redirects, and gives the final
  // answer whatever its status. A failed transfer throws BrindletError with the transport's
  // own sentence; once cancel() was called it throws CancelledError.
  virtual HttpResponse run() = 0;
  // Ends run() promptly; callable from any thread, before, during or after run().
  virtual void cancel() = 0;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Thread-safe: transfers may be prepared and run on several threads at once.
  virtual std::unique_ptr<HttpTransfer> prepare(HttpRequest request) = 0;
};

// The transport of the HTTP module: when the module is part of the process already (linked in,
// as the tests do) that one, else the module loaded from the executable's own folder. Throws
// BrindletError when it can't be loaded.
std::unique_ptr<HttpTransport> loadHttpTransport();

}  // namespace brindlet

// The module's one exported function: a new transport, owned by the caller.
extern "C" brindlet::HttpTransport* brindlet_http_transport();
