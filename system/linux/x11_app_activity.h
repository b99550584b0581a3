#pragma once
// Apps coming to the front and leaving it, on X11: whenever the active window moves to a window
// of another app, the app that was in front is "deactivated" and then the new one "activated".
// Runs on the executor it is given to watch on.
#include <memory>

#include "ports/app_activity.h"
#include "ports/display_server.h"

namespace brindlet {

class X11AppActivity final : public AppActivity {
 public:
  explicit X11AppActivity(std::shared_ptr<DisplayServer> display) : display_(std::move(display)) {}

  void watch(asio::any_io_executor executor, std::function<void(AppEvent)> handler) override;

  struct State;

 private:
  std::shared_ptr<DisplayServer> display_;
  std::shared_ptr<State> state_;
};

}  // namespace brindlet
