#pragma once
// A local HTTP server for tests: cpp-httplib on 127.0.0.1 and a free port, serving on a thread
// of its own from start() until the object is destroyed.
#include <httplib.h>

#include <string>
#include <string_view>
#include <thread>

#include "text/text.h"

namespace brindlet::testing {

class LocalHttpServer {
 public:
  LocalHttpServer() = default;
  ~LocalHttpServer() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Routes are added here before start().
  httplib::Server& routes() { return server_; }

  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Connections wait in the socket's backlog meanwhile; stop() needs the loop running.
    while (!server_.is_running()) std::this_thread::yield();
  }

  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + text::formatNumber(port_) + std::string(path);
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace brindlet::testing
