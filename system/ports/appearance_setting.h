#pragma once
// The desktop's light or dark style.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <optional>

namespace brindlet {

class AppearanceSetting {
 public:
  virtual ~AppearanceSetting() = default;
  // Whether the style is dark now; nothing when it can't be read.
  virtual asio::awaitable<std::optional<bool>> isDark() = 0;
  // Calls handler(dark) on executor every time the desktop announces its style.
  virtual void watch(asio::any_io_executor executor, std::function<void(bool dark)> handler) = 0;
};

}  // namespace brindlet
