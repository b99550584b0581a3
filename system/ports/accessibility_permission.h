#pragma once
// Whether this program may read and work other apps' windows (the desktop's accessibility
// switch).
#include <asio/awaitable.hpp>

namespace brindlet {

class AccessibilityPermission {
 public:
  virtual ~AccessibilityPermission() = default;
  // False when it can't be read.
  virtual asio::awaitable<bool> isGranted() = 0;
  // Switches accessibility on when it is off, at most once in the life of this object; a
  // failure is dropped.
  virtual asio::awaitable<void> request() = 0;
};

}  // namespace brindlet
