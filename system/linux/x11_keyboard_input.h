#pragma once
// The session's key and button presses on X11, through the desktop module's listener
// (XInput2), opened when listening starts and closed when it stops. Without an X11 display
// nothing can be listened to. Used on one strand: the owner's.
#include <memory>

#include "desktop/x11_key_listener.h"
#include "linux/xwayland_notice.h"
#include "ports/keyboard_input.h"

namespace brindlet {

class X11KeyboardInput final : public KeyboardInput {
 public:
  // `tell` hears, once, that in a Wayland session only X11 windows' keys are heard.
  explicit X11KeyboardInput(XwaylandNotice::Tell tell = {}) : notice_(X11Feature::typedText, std::move(tell)) {}
  ~X11KeyboardInput() override;

  bool listen(asio::any_io_executor executor, std::function<void(InputPress)> handler) override;
  void stop() override;

  // What an X11 press is to the port: its keysym sorted into the keys that matter.
  static InputPress pressOf(X11Press press);

 private:
  struct Listening;
  XwaylandNotice notice_;
  std::shared_ptr<Listening> listening_;
};

}  // namespace brindlet
