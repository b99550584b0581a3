// Global shortcuts as passive key grabs on the root window: one grab for each combination of
// CapsLock and NumLock, so that the shortcut works whichever of them is on. A shortcut held down
// fires once: the server's key repeat is reported as presses without releases (XKB's detectable
// auto-repeat), and a press of a key already down is a repeat.
#include <algorithm>
#include <set>
#include <vector>

#include "desktop/x11_hotkeys.h"
#include "desktop/x11_keyboard.h"
#include "xcb_connection.h"
#include "xcb_xkb.h"
#include "xkb_keymap.h"

namespace brindlet {

namespace {

class XcbHotkeys final : public X11Hotkeys {
 public:
  XcbHotkeys(std::unique_ptr<XcbConnection> x11, std::unique_ptr<XkbKeymap> keymap)
      : x11_(std::move(x11)), keymap_(std::move(keymap)), numLock_(keymap_->numLockMask(*x11_)) {
    const std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcbOwned(xcb_xkb_per_client_flags_reply(
        x11_->get(),
        xcb_xkb_per_client_flags(x11_->get(), XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0),
        nullptr));
  }

  int fd() const override { return xcb_get_file_descriptor(x11_->get()); }

  bool grab(unsigned number, std::uint32_t keysym, unsigned modifiers) override {
    const std::optional<XkbKeymap::KeyPosition> position = keymap_->find(keysym);
    if (!position) return false;
    // The server would let this connection grab its own combination again, replacing the
    // first grab; a second shortcut with the same keys is refused as another client's would be.
    for (const Grab& held : grabs_) {
      if (held.keycode == position->keycode && held.modifiers == modifiers) return false;
    }
    xcb_connection_t* connection = x11_->get();
    std::vector<unsigned> variants;
    for (const unsigned lock : {0u, X11Modifier::capsLock, numLock_, X11Modifier::capsLock | numLock_}) {
      const unsigned variant = modifiers | lock;
      if (std::find(variants.begin(), variants.end(), variant) == variants.end()) {
        variants.push_back(variant);
      }
    }
    std::vector<xcb_void_cookie_t> cookies;
    for (const unsigned variant : variants) {
      cookies.push_back(xcb_grab_key_checked(connection, 1, x11_->root(),
                                             static_cast<uint16_t>(variant), position->keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    // BadAccess says another client holds the combination; any error refuses it.
    bool granted = true;
    for (const xcb_void_cookie_t cookie : cookies) {
      if (xcbOwned(xcb_request_check(connection, cookie))) granted = false;
    }
    if (!granted) {
      for (const unsigned variant : variants) {
        xcb_ungrab_key(connection, position->keycode, x11_->root(), static_cast<uint16_t>(variant));
      }
      xcb_flush(connection);
      return false;
    }
    grabs_.push_back(Grab{number, position->keycode, modifiers});
    return true;
  }

  void ungrabAll() override {
    for (const Grab& grab : grabs_) {
      xcb_ungrab_key(x11_->get(), grab.keycode, x11_->root(), XCB_MOD_MASK_ANY);
    }
    grabs_.clear();
    down_.clear();
    xcb_flush(x11_->get());
  }

  std::vector<unsigned> takePresses() override {
    std::vector<unsigned> presses;
    const unsigned ignored = X11Modifier::capsLock | numLock_;
    while (auto event = xcbOwned(xcb_poll_for_event(x11_->get()))) {
      const std::uint8_t type = event->response_type & 0x7f;
      if (type == XCB_KEY_RELEASE) {
        down_.erase(reinterpret_cast<const xcb_key_release_event_t*>(event.get())->detail);
        continue;
      }
      if (type != XCB_KEY_PRESS) continue;
      const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
      if (!down_.insert(press->detail).second) continue;
      const unsigned modifiers = press->state & 0xff & ~ignored;
      for (const Grab& grab : grabs_) {
        if (grab.keycode == press->detail && grab.modifiers == modifiers) {
          presses.push_back(grab.number);
          break;
        }
      }
    }
    return presses;
  }

 private:
  struct Grab {
    unsigned number;
    xcb_keycode_t keycode;
    unsigned modifiers;
  };

  std::unique_ptr<XcbConnection> x11_;
  std::unique_ptr<XkbKeymap> keymap_;
  unsigned numLock_;
  std::vector<Grab> grabs_;
  std::set<xcb_keycode_t> down_;  // grabbed keys pressed and not yet released
};

}  // namespace

}  // namespace brindlet

extern "C" brindlet::X11Hotkeys* brindlet_x11_hotkeys() {
  std::unique_ptr<brindlet::XcbConnection> x11 = brindlet::XcbConnection::open();
  if (!x11) return nullptr;
  std::unique_ptr<brindlet::XkbKeymap> keymap = brindlet::XkbKeymap::load(*x11);
  if (!keymap) return nullptr;
  return new brindlet::XcbHotkeys(std::move(x11), std::move(keymap));
}
