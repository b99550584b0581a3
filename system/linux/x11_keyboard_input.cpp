/*
 * Reads X11 presses when the listener's descriptor turns readable, sorts each into the port's
 * kinds and passes it to one handler. listen() puts the listener, handler and watch into one
 * shared state, and stop() drops it. The watch's callback holds that state weakly and locks it for
 * each batch, so the handler may stop listening in the middle of one.
 */
#include "linux/x11_keyboard_input.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "linux/readable_watch.h"

namespace brindlet {

namespace {

constexpr std::array<std::uint32_t, 13> movingAwayKeys = {
    XKB_KEY_Return, XKB_KEY_Tab,  XKB_KEY_Escape, XKB_KEY_KP_Enter, XKB_KEY_Home,
    XKB_KEY_Prior,  XKB_KEY_Delete, XKB_KEY_End,  XKB_KEY_Next,     XKB_KEY_Left,
    XKB_KEY_Up,     XKB_KEY_Right,  XKB_KEY_Down};

}  // namespace

InputPress X11KeyboardInput::pressOf(X11Press press) {
  InputPress input{.isButton = press.isButton,
                   .button = press.button,
                   .text = std::move(press.text),
                   .controlOrSuper = press.controlOrSuper};
  // A button press is not sorted by keysym; its key keeps the default.
  if (press.isButton) return input;
  if (press.keysym == XKB_KEY_BackSpace) {
    input.key = InputPress::Key::backSpace;
  } else if (std::find(movingAwayKeys.begin(), movingAwayKeys.end(), press.keysym) !=
             movingAwayKeys.end()) {
    input.key = InputPress::Key::movesAway;
  }
  return input;
}

struct X11KeyboardInput::Listening {
  Listening(std::unique_ptr<X11KeyListener> x11, std::function<void(InputPress)> handler)
      : listener(std::move(x11)), handler(std::move(handler)) {}

  std::unique_ptr<X11KeyListener> listener;
  std::function<void(InputPress)> handler;
  std::unique_ptr<ReadableWatch> events;  // goes before the listener, which owns the descriptor
};

X11KeyboardInput::~X11KeyboardInput() = default;

bool X11KeyboardInput::listen(asio::any_io_executor executor,
                              std::function<void(InputPress)> handler) {
  // A second call while listening keeps the first handler and drops the new one.
  if (listening_) return true;
  std::unique_ptr<X11KeyListener> listener = openX11KeyListener();
  if (!listener) return false;
  notice_.reached();
  listening_ = std::make_shared<Listening>(std::move(listener), std::move(handler));
  const int fd = listening_->listener->fd();
  // The callback belongs to the state it reads, so a strong pointer in it would form a cycle and
  // keep the connection open after stop().
  listening_->events = std::make_unique<ReadableWatch>(
      std::move(executor), fd, [this, weak = std::weak_ptr(listening_)] {
        const auto current = weak.lock();
        if (!current) return;
        for (X11Press& press : current->listener->takePresses()) {
          current->handler(pressOf(std::move(press)));
          // The local pointer keeps the listener alive until this batch is left. Comparing
          // pointers also ends the batch when the handler stopped and then listened again.
          if (listening_ != current) return;  // the handler stopped listening
        }
      });
  return true;
}

void X11KeyboardInput::stop() { listening_.reset(); }

}  // namespace brindlet
