#include "linux/x11_keyboard_input.h"

#include <asio/posix/stream_descriptor.hpp>
#include <utility>
#include <vector>

namespace brindlet {

struct X11KeyboardInput::Listening {
  Listening(std::unique_ptr<X11KeyListener> x11, asio::any_io_executor executor,
            std::function<void(X11Press)> handler)
      : listener(std::move(x11)),
        descriptor(std::move(executor), listener->fd()),
        handler(std::move(handler)) {}
  ~Listening() { descriptor.release(); }  // the listener owns its descriptor

  std::unique_ptr<X11KeyListener> listener;
  asio::posix::stream_descriptor descriptor;
  std::function<void(X11Press)> handler;
};

X11KeyboardInput::~X11KeyboardInput() { stop(); }

bool X11KeyboardInput::listen(asio::any_io_executor executor,
                              std::function<void(X11Press)> handler) {
  if (listening_) return true;
  std::unique_ptr<X11KeyListener> listener = openX11KeyListener();
  if (!listener) return false;
  listening_ = std::make_shared<Listening>(std::move(listener), std::move(executor),
                                           std::move(handler));
  waitForEvents(listening_);
  return true;
}

void X11KeyboardInput::stop() {
  if (!listening_) return;
  std::error_code ignored;
  listening_->descriptor.cancel(ignored);
  listening_.reset();
}

void X11KeyboardInput::waitForEvents(std::weak_ptr<Listening> weak) {
  auto listening = weak.lock();
  if (!listening) return;
  // The wait ends with operation_aborted when listening stops; the weak pointer then expired.
  listening->descriptor.async_wait(
      asio::posix::stream_descriptor::wait_read, [this, weak](std::error_code error) {
        auto current = weak.lock();
        if (error || !current) return;
        for (X11Press& press : current->listener->takePresses()) {
          current->handler(std::move(press));
          if (listening_ != current) return;  // the handler stopped listening
        }
        waitForEvents(weak);
      });
}

}  // namespace brindlet
