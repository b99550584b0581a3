#pragma once
// A bare peer for checking what a client puts on the wire: it takes one connection on
// 127.0.0.1, keeps the request (its head and, by Content-Length, its body) and answers with a
// fixed text, or never when that text is empty.
#include <asio/buffer.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "text/text.h"

namespace brindlet::testing {

class RawHttpPeer {
 public:
  // `onRequest` runs on the peer's thread once the request has arrived.
  explicit RawHttpPeer(std::string reply, std::function<void()> onRequest = {})
      : reply_(std::move(reply)),
        onRequest_(std::move(onRequest)),
        acceptor_(context_, {asio::ip::make_address("127.0.0.1"), 0}),
        arrived_(received_.get_future()) {
    asio::co_spawn(context_, serve(), asio::detached);
    thread_ = std::thread([this] { context_.run(); });
  }
  ~RawHttpPeer() {
    context_.stop();
    thread_.join();
  }
  RawHttpPeer(const RawHttpPeer&) = delete;
  RawHttpPeer& operator=(const RawHttpPeer&) = delete;

  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + text::formatNumber(acceptor_.local_endpoint().port()) +
           std::string(path);
  }
  bool wasContacted() const { return contacted_; }
  // Waits for the request and gives it as it arrived.
  std::string request() { return arrived_.get(); }

 private:
  asio::awaitable<void> serve() {
    asio::ip::tcp::socket socket = co_await acceptor_.async_accept(asio::use_awaitable);
    contacted_ = true;
    std::string data;
    const std::size_t headEnd = co_await asio::async_read_until(socket, asio::dynamic_buffer(data),
                                                                "\r\n\r\n", asio::use_awaitable);
    const std::size_t bodySize = contentLength(std::string_view(data).substr(0, headEnd));
    if (data.size() < headEnd + bodySize) {
      co_await asio::async_read(socket, asio::dynamic_buffer(data),
                                asio::transfer_exactly(headEnd + bodySize - data.size()),
                                asio::use_awaitable);
    }
    received_.set_value(data);
    if (onRequest_) onRequest_();
    if (reply_.empty()) {
      held_ = std::move(socket);  // silent: the connection stays open, unanswered
      co_return;
    }
    co_await asio::async_write(socket, asio::buffer(reply_), asio::use_awaitable);
  }

  static std::size_t contentLength(std::string_view head) {
    const std::string lower = text::lowercased(head);
    const std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    const std::size_t start = at + 17;
    const std::size_t end = lower.find("\r\n", start);
    return static_cast<std::size_t>(
        text::parseInteger(text::trimmedSpacesAndTabs(lower.substr(start, end - start)))
            .value_or(0));
  }

  std::string reply_;
  std::function<void()> onRequest_;
  asio::io_context context_;
  asio::ip::tcp::acceptor acceptor_;
  asio::ip::tcp::socket held_{context_};
  std::promise<std::string> received_;
  std::shared_future<std::string> arrived_;
  std::atomic<bool> contacted_{false};
  std::thread thread_;
};

// A whole answer for the peer to give: 200 with the body "ok", and the connection closed.
inline constexpr const char* okReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

}  // namespace brindlet::testing
