/*
 * Turns numbered hotkeys into X11 grabs and hands back the numbers of those pressed. grab() and
 * watch() may come in either order: the call that completes the pair of connection and handler
 * starts the watch. Presses are taken under the mutex and delivered after it is released.
 */
#include "linux/x11_hotkey_grabs.h"

#include <asio/post.hpp>
#include <utility>
#include <vector>

#include "linux/x11_keys.h"

namespace brindlet {

X11Hotkeys* X11HotkeyGrabs::hotkeys() {
  if (!opened_) {
    // Set before the attempt, so a display that fails to open is not tried again.
    opened_ = true;
    x11_ = openX11Hotkeys();
    if (x11_ && pressed_) startWatching();
  }
  return x11_.get();
}

bool X11HotkeyGrabs::available() {
  std::lock_guard lock(mutex_);
  return hotkeys() != nullptr;
}

bool X11HotkeyGrabs::grab(unsigned number, const Hotkey& hotkey) {
  const std::optional<std::uint32_t> keysym = X11Keys::keysymForKeyCode(hotkey.keyCode);
  std::lock_guard lock(mutex_);
  X11Hotkeys* x11 = hotkeys();
  if (x11 == nullptr || !keysym) return false;
  notice_.reached();
  const bool granted = x11->grab(number, *keysym, X11Keys::modifiersForFlags(hotkey.modifiers));
  // Events read along with the grab's reply wait in the connection, not on its descriptor.
  if (events_) asio::post(executor_, [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->readPresses();
  });
  return granted;
}

void X11HotkeyGrabs::ungrabAll() {
  std::lock_guard lock(mutex_);
  if (x11_) x11_->ungrabAll();
}

void X11HotkeyGrabs::watch(asio::any_io_executor executor, std::function<void(unsigned)> pressed) {
  std::lock_guard lock(mutex_);
  executor_ = std::move(executor);
  pressed_ = std::move(pressed);
  if (x11_) startWatching();
}

void X11HotkeyGrabs::startWatching() {
  events_ = std::make_shared<ReadableWatch>(executor_, x11_->fd(), [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->readPresses();
  });
}

void X11HotkeyGrabs::readPresses() {
  std::vector<unsigned> presses;
  {
    std::lock_guard lock(mutex_);
    if (x11_) presses = x11_->takePresses();
  }
  // Outside the lock, so a handler may call grab() or ungrabAll() without a deadlock.
  for (const unsigned number : presses) pressed_(number);
}

}  // namespace brindlet
