#pragma once
// Other apps' top-level windows, as the window manager knows them.
#include <asio/awaitable.hpp>
#include <vector>

namespace brindlet {

class AppWindows {
 public:
  virtual ~AppWindows() = default;
  // Asks every top-level window of these processes to close, as its close button would (the
  // app may ask to save first). False when none of them has such a window.
  virtual asio::awaitable<bool> close(std::vector<int> pids) = 0;
  // Asks the window manager to bring a window of these processes to the front. False when none
  // of them has a window.
  virtual asio::awaitable<bool> activate(std::vector<int> pids) = 0;
};

}  // namespace brindlet
