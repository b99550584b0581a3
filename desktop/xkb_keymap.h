#pragma once
// The keyboard's current keymap and state, read from the server through xkbcommon-x11: which
// key gives a keysym, and which modifier NumLock sets. One thread at a time.
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "xcb_connection.h"

namespace brindlet {

struct XkbFree {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
  void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

class XkbKeymap {
 public:
  // Nothing when the server has no XKB.
  static std::unique_ptr<XkbKeymap> load(XcbConnection& x11);

  // A key and the modifiers (X11 masks, Shift or none) its level needs to give a keysym.
  struct KeyPosition {
    xcb_keycode_t keycode = 0;
    unsigned modifiers = 0;
  };
  // Where the keysym lies: in the current layout first, then in the others; a level reached
  // without modifiers before one that needs Shift. Nothing when no key gives it that way.
  std::optional<KeyPosition> find(std::uint32_t keysym) const;
  // The modifier mask NumLock sets (0 when no key is NumLock).
  unsigned numLockMask(XcbConnection& x11) const;

  xkb_keymap* keymap() const { return keymap_.get(); }
  xkb_state* state() const { return state_.get(); }
  std::int32_t deviceID() const { return deviceID_; }

 private:
  XkbKeymap() = default;
  std::optional<KeyPosition> findInLayout(std::uint32_t keysym, xkb_layout_index_t layout,
                                          unsigned allowedModifiers) const;

  std::int32_t deviceID_ = -1;
  std::unique_ptr<xkb_context, XkbFree> context_;
  std::unique_ptr<xkb_keymap, XkbFree> keymap_;
  std::unique_ptr<xkb_state, XkbFree> state_;
};

}  // namespace brindlet
