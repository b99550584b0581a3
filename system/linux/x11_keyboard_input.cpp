#include "linux/x11_keyboard_input.h"

#include <utility>
#include <vector>

#include "linux/readable_watch.h"

namespace brindlet {

struct X11KeyboardInput::Listening {
  Listening(std::unique_ptr<X11KeyListener> x11, std::function<void(X11Press)> handler)
      : listener(std::move(x11)), handler(std::move(handler)) {}

  std::unique_ptr<X11KeyListener> listener;
  std::function<void(X11Press)> handler;
  std::unique_ptr<ReadableWatch> events;  // goes before the listener, which owns the descriptor
};

X11KeyboardInput::~X11KeyboardInput() = default;

bool X11KeyboardInput::listen(asio::any_io_executor executor,
                              std::function<void(X11Press)> handler) {
  if (listening_) return true;
  std::unique_ptr<X11KeyListener> listener = openX11KeyListener();
  if (!listener) return false;
  notice_.reached();
  listening_ = std::make_shared<Listening>(std::move(listener), std::move(handler));
  const int fd = listening_->listener->fd();
  listening_->events = std::make_unique<ReadableWatch>(
      std::move(executor), fd, [this, weak = std::weak_ptr(listening_)] {
        const auto current = weak.lock();
        if (!current) return;
        for (X11Press& press : current->listener->takePresses()) {
          current->handler(std::move(press));
          if (listening_ != current) return;  // the handler stopped listening
        }
      });
  return true;
}

void X11KeyboardInput::stop() { listening_.reset(); }

}  // namespace brindlet
