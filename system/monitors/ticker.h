#pragma once
// A repeating timer for the polling watchers: calls its tick once per period, each tick
// awaited before the next period starts, until stopped. Runs on the owner's strand.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <chrono>
#include <functional>
#include <memory>

namespace brindlet {

class Ticker {
 public:
  using Tick = std::function<asio::awaitable<void>()>;

  explicit Ticker(asio::any_io_executor executor) : executor_(std::move(executor)) {}
  ~Ticker() { stop(); }
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

  // The first tick comes one period after starting.
  void start(std::chrono::milliseconds period, Tick tick);
  void stop();
  bool isRunning() const { return loop_ != nullptr; }

 private:
  struct Loop;
  asio::any_io_executor executor_;
  std::shared_ptr<Loop> loop_;  // shared with the running loop
};

}  // namespace brindlet
