#pragma once
// The desktop's light or dark style.
#include <asio/any_io_executor.hpp>
#include <functional>

namespace brindlet {

class AppearanceSetting {
 public:
  virtual ~AppearanceSetting() = default;
  // Calls handler(dark) on executor every time the desktop announces its style.
  virtual void watch(asio::any_io_executor executor, std::function<void(bool dark)> handler) = 0;
};

}  // namespace brindlet
