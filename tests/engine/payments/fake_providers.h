#pragma once
// The payment providers' API hosts played by one local HTTPS server, reached through the real
// restricted fetch: its certificate names all nine hosts and is signed by a CA that `openssl`
// makes when the first test needs it. Each request is recorded; a test's route answers it.
#include <httplib.h>

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http/pooled_http_client.h"
#include "payments/payment_hosts.h"
#include "payments/payment_network.h"
#include "support/run_coroutine.h"
#include "support/test_certificates.h"
#include "support/temp_dir.h"

namespace brindlet::testing {

// A CA and a certificate for the providers' hosts, made once per test program.
inline const TestCertificates& providerCertificates() {
  static const TestCertificates certificates{
      std::vector<std::string>(PaymentHosts::all.begin(), PaymentHosts::all.end())};
  return certificates;
}

// One request as the server saw it.
struct SeenRequest {
  std::string host;    // the Host header
  std::string target;  // the path and query exactly as sent
  std::string path;
  httplib::Headers headers;

  std::string header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
  }
  // "host" followed by the target, such as "api.stripe.com/v1/account".
  std::string address() const { return host + target; }
};

struct Reply {
  int status = 200;
  std::string body = "{}";
  std::multimap<std::string, std::string> headers = {};
};

class FakeProviders {
 public:
  using Route = std::function<Reply(const SeenRequest&)>;

  // Every request is answered with `route`'s reply; replies may be changed between requests.
  explicit FakeProviders(Route route = {})
      : server_(providerCertificates().certificateFile().c_str(),
                providerCertificates().keyFile().c_str()),
        route_(std::move(route)) {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      SeenRequest seen{request.get_header_value("Host"), request.target, request.path, request.headers};
      Reply reply;
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(seen);
        if (route_) reply = route_(seen);
      }
      response.status = reply.status;
      for (const auto& [name, value] : reply.headers) response.set_header(name, value);
      response.set_content(reply.body, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FakeProviders() {
    server_.stop();
    thread_.join();
  }
  FakeProviders(const FakeProviders&) = delete;
  FakeProviders& operator=(const FakeProviders&) = delete;

  void route(Route route) {
    std::lock_guard lock(mutex_);
    route_ = std::move(route);
  }
  std::vector<SeenRequest> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  void forget() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }
  int port() const { return port_; }

  // The restricted fetch, routed to this server.
  PaymentFetch fetch() {
    return PaymentNetwork::fetch(client_, PaymentNetwork::TestRoute{port_, providerCertificates().caFile()});
  }

  template <class T>
  T run(asio::awaitable<T> operation) {
    asio::io_context io;
    return runCoroutine(io, std::move(operation));
  }

 private:
  httplib::SSLServer server_;
  mutable std::mutex mutex_;
  Route route_;
  std::vector<SeenRequest> seen_;
  int port_ = 0;
  std::thread thread_;
  std::shared_ptr<HttpClient> client_ =
      std::make_shared<PooledHttpClient>(std::unique_ptr<HttpTransport>(brindlet_http_transport()), 2);
};

}  // namespace brindlet::testing
