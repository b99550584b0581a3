#pragma once
// Waits on an executor for a descriptor that another object owns (a display connection's
// socket) to have something to read, and calls back each time, until the watch goes. The
// descriptor is never closed here: the owner destroys the watch before it closes it.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <memory>

namespace brindlet {

class ReadableWatch {
 public:
  // `readable` runs on the executor. It may destroy the watch; it is not called again after that.
  ReadableWatch(asio::any_io_executor executor, int fd, std::function<void()> readable);
  ~ReadableWatch();
  ReadableWatch(const ReadableWatch&) = delete;
  ReadableWatch& operator=(const ReadableWatch&) = delete;

 private:
  struct State;
  static void wait(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};

}  // namespace brindlet
