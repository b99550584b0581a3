// Key presses through XTEST, with keys found in the keymap by keysym and spare keys mapped for
// keysyms that no key gives.
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "desktop/x11_keyboard.h"
#include "xcb_connection.h"
#include "xkb_keymap.h"

namespace brindlet {

namespace {

// The modifiers in the order they go down; they come up in the other order.
struct ModifierKey {
  unsigned mask;
  std::array<xkb_keysym_t, 2> keysyms;  // the left key, else the other one
};
constexpr std::array<ModifierKey, 4> modifierKeys = {{
    {X11Modifier::control, {XKB_KEY_Control_L, XKB_KEY_Control_R}},
    {X11Modifier::alt, {XKB_KEY_Alt_L, XKB_KEY_Meta_L}},
    {X11Modifier::super, {XKB_KEY_Super_L, XKB_KEY_Super_R}},
    {X11Modifier::shift, {XKB_KEY_Shift_L, XKB_KEY_Shift_R}},
}};

// Time for the clients to read the last presses before the spare keys are put back.
constexpr auto settleBeforeRestoring = std::chrono::milliseconds(50);

class XcbKeyboard final : public X11Keyboard {
 public:
  XcbKeyboard(std::unique_ptr<XcbConnection> x11, std::unique_ptr<XkbKeymap> keymap)
      : x11_(std::move(x11)), keymap_(std::move(keymap)) {}

  ~XcbKeyboard() override { restoreSpareKeys(); }

  bool press(std::uint32_t keysym, unsigned modifiers) override {
    std::optional<XkbKeymap::KeyPosition> position = keymap_->find(keysym);
    if (!position) position = spareKeyFor(keysym);
    if (!position) return false;
    const unsigned held = modifiers | position->modifiers;
    std::vector<xcb_keycode_t> down;
    for (const ModifierKey& modifier : modifierKeys) {
      if ((held & modifier.mask) == 0) continue;
      const auto key = modifierKeycode(modifier);
      if (!key) return false;
      down.push_back(*key);
    }
    for (const xcb_keycode_t key : down) fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_PRESS, position->keycode);
    fake(XCB_KEY_RELEASE, position->keycode);
    for (auto key = down.rbegin(); key != down.rend(); ++key) fake(XCB_KEY_RELEASE, *key);
    return x11_->sync();
  }

 private:
  void fake(uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(x11_->get(), type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }

  std::optional<xcb_keycode_t> modifierKeycode(const ModifierKey& modifier) const {
    for (const xkb_keysym_t keysym : modifier.keysyms) {
      if (auto position = keymap_->find(keysym); position && position->modifiers == 0) {
        return position->keycode;
      }
    }
    return std::nullopt;
  }

  // A key with no keysyms at all, mapped to `keysym` on its first two levels; the keys are
  // taken in turn so that a client still reading one press doesn't see the next keysym.
  std::optional<XkbKeymap::KeyPosition> spareKeyFor(std::uint32_t keysym) {
    if (const auto mapped = spareKeysyms_.find(keysym); mapped != spareKeysyms_.end()) {
      return XkbKeymap::KeyPosition{mapped->second, 0};
    }
    if (!spareKeysKnown_) findSpareKeys();
    if (spareKeys_.empty()) return std::nullopt;
    const xcb_keycode_t key = spareKeys_[nextSpare_++ % spareKeys_.size()];
    std::erase_if(spareKeysyms_, [&](const auto& entry) { return entry.second == key; });
    if (!mapKey(key, keysym)) return std::nullopt;
    spareKeysyms_.emplace(keysym, key);
    return XkbKeymap::KeyPosition{key, 0};
  }

  void findSpareKeys() {
    spareKeysKnown_ = true;
    xcb_connection_t* connection = x11_->get();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    auto mapping = xcbOwned(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, static_cast<uint8_t>(count)),
        nullptr));
    if (!mapping) return;
    perKey_ = mapping->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int i = 0; i < count && spareKeys_.size() < 8; ++i) {
      bool empty = true;
      for (int level = 0; level < perKey_; ++level) empty = empty && keysyms[i * perKey_ + level] == 0;
      if (empty) spareKeys_.push_back(static_cast<xcb_keycode_t>(first + i));
    }
  }

  bool mapKey(xcb_keycode_t key, xcb_keysym_t keysym) {
    if (perKey_ < 2) return false;
    std::vector<xcb_keysym_t> levels(perKey_, 0);
    levels[0] = levels[1] = keysym;
    xcb_change_keyboard_mapping(x11_->get(), 1, key, perKey_, levels.data());
    return x11_->sync();
  }

  void restoreSpareKeys() {
    if (spareKeysyms_.empty()) return;
    x11_->sync();
    std::this_thread::sleep_for(settleBeforeRestoring);
    std::vector<xcb_keysym_t> none(perKey_, 0);
    for (const auto& [keysym, key] : spareKeysyms_) {
      xcb_change_keyboard_mapping(x11_->get(), 1, key, perKey_, none.data());
    }
    x11_->sync();
  }

  std::unique_ptr<XcbConnection> x11_;
  std::unique_ptr<XkbKeymap> keymap_;
  bool spareKeysKnown_ = false;
  uint8_t perKey_ = 0;
  std::vector<xcb_keycode_t> spareKeys_;
  std::size_t nextSpare_ = 0;
  std::map<std::uint32_t, xcb_keycode_t> spareKeysyms_;  // keysym -> the spare key now giving it
};

}  // namespace

}  // namespace brindlet

extern "C" brindlet::X11Keyboard* brindlet_x11_keyboard() {
  std::unique_ptr<brindlet::XcbConnection> x11 = brindlet::XcbConnection::open();
  if (!x11) return nullptr;
  const xcb_query_extension_reply_t* test = xcb_get_extension_data(x11->get(), &xcb_test_id);
  if (test == nullptr || !test->present) return nullptr;
  std::unique_ptr<brindlet::XkbKeymap> keymap = brindlet::XkbKeymap::load(*x11);
  if (!keymap) return nullptr;
  return new brindlet::XcbKeyboard(std::move(x11), std::move(keymap));
}
