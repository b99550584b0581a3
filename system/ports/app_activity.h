#pragma once
// Apps starting, ending, coming to the front and leaving it.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <string>

namespace brindlet {

struct AppEvent {
  std::string event;     // "launched", "quit", "activated" or "deactivated"
  std::string appName;   // empty when unknown
  std::string bundleID;  // the desktop entry's id without ".desktop"; empty when unknown

  friend bool operator==(const AppEvent&, const AppEvent&) = default;
};

class AppActivity {
 public:
  virtual ~AppActivity() = default;
  // Reports every app event through handler, on executor, for the life of this object. Without
  // the services it needs it reports nothing.
  virtual void watch(asio::any_io_executor executor, std::function<void(AppEvent)> handler) = 0;
};

}  // namespace brindlet
