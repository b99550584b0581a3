#pragma once
// Apps on X11, from the window manager: whenever the active window moves to a window of another
// app, the app that was in front is "deactivated" and then the new one "activated"; when the
// list of client windows (_NET_CLIENT_LIST) gains the first window of an app, it "launched",
// and when it loses an app's last window, the app "quit". What runs when watching starts is the
// baseline. Runs on the executor it is given to watch on.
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
