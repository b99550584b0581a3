#pragma once
// Whether this program may read and work other apps' windows (the desktop's accessibility
// switch).
#include <asio/awaitable.hpp>
#include <functional>

namespace brindlet {

class AccessibilityPermission {
 public:
  virtual ~AccessibilityPermission() = default;
  // False when it can't be read.
  virtual asio::awaitable<bool> isGranted() = 0;
  // Switches accessibility on when it is off, at most once in the life of this object; a
  // failure is dropped.
  virtual asio::awaitable<void> request() = 0;
  // `changed` is called, on any thread, whenever the switch may have changed since it was last
  // read; it replaces the one before (an empty one: nobody hears).
  virtual void onChange(std::function<void()> changed) = 0;
};

}  // namespace brindlet
