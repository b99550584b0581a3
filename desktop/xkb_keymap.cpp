/*
 * Loads the core keyboard's keymap and state from the X server and searches them backwards, from a
 * keysym to the key that gives it. An object is handed out only when every step of load succeeded,
 * so the lookups use the keymap and state without null checks. find works on the loaded data
 * alone, trying findInLayout with different layouts and modifiers, whereas numLockMask also asks
 * the server for its modifier mapping.
 */
#include "xkb_keymap.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <array>
#include <vector>

namespace brindlet {

std::unique_ptr<XkbKeymap> XkbKeymap::load(XcbConnection& x11) {
  // This must come first: the other xkbcommon-x11 calls need the XKB extension set up on this
  // connection.
  if (!xkb_x11_setup_xkb_extension(x11.get(), XKB_X11_MIN_MAJOR_XKB_VERSION,
                                   XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                   nullptr, nullptr)) {
    return nullptr;
  }
  std::unique_ptr<XkbKeymap> result(new XkbKeymap());
  result->deviceID_ = xkb_x11_get_core_keyboard_device_id(x11.get());
  if (result->deviceID_ < 0) return nullptr;
  result->context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (!result->context_) return nullptr;
  // Each step feeds the next: the context and device make the keymap, and the keymap and device
  // make the state.
  result->keymap_.reset(xkb_x11_keymap_new_from_device(
      result->context_.get(), x11.get(), result->deviceID_, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!result->keymap_) return nullptr;
  result->state_.reset(
      xkb_x11_state_new_from_device(result->keymap_.get(), x11.get(), result->deviceID_));
  if (!result->state_) return nullptr;
  return result;
}

std::optional<XkbKeymap::KeyPosition> XkbKeymap::find(std::uint32_t keysym) const {
  const xkb_layout_index_t current =
      xkb_state_serialize_layout(state_.get(), XKB_STATE_LAYOUT_EFFECTIVE);
  const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap_.get());
  // Modifiers are the outer loop, so an unshifted match in another layout wins over a shifted one
  // in the current layout. Within each pass the current layout is tried first and then skipped in
  // the inner loop.
  for (const unsigned allowed : {0u, static_cast<unsigned>(XCB_MOD_MASK_SHIFT)}) {
    if (auto found = findInLayout(keysym, current, allowed)) return found;
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
      if (layout == current) continue;
      if (auto found = findInLayout(keysym, layout, allowed)) return found;
    }
  }
  return std::nullopt;
}

std::optional<XkbKeymap::KeyPosition> XkbKeymap::findInLayout(std::uint32_t keysym,
                                                              xkb_layout_index_t layout,
                                                              unsigned allowedModifiers) const {
  xkb_keymap* keymap = keymap_.get();
  const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
  // Core X keycodes have 8 bits; stopping at 255 keeps the narrowing cast below from changing the
  // keycode.
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= last && key <= 255; ++key) {
    // Keys may have fewer layouts than the keymap. xkbcommon brings an out-of-range layout back
    // into range, so without this check a key could match for a layout it doesn't have.
    if (layout >= xkb_keymap_num_layouts_for_key(keymap, key)) continue;
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, layout);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
      const xkb_keysym_t* syms = nullptr;
      const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms);
      // Levels that give no keysym, or several at once, can't stand for a single one.
      if (count != 1 || syms[0] != keysym) continue;
      // xkbcommon gives a level's modifiers as real modifier masks, in X11's bit order.
      std::array<xkb_mod_mask_t, 8> masks{};
      const std::size_t found =
          xkb_keymap_key_get_mods_for_level(keymap, key, layout, level, masks.data(), masks.size());
      for (std::size_t i = 0; i < found && i < masks.size(); ++i) {
        // The mask must match exactly. A level reached by Shift (1) or by Caps Lock (2) is
        // accepted through the first when Shift is allowed, never through the second.
        if (masks[i] == allowedModifiers) {
          return KeyPosition{static_cast<xcb_keycode_t>(key), masks[i]};
        }
      }
    }
  }
  return std::nullopt;
}

unsigned XkbKeymap::numLockMask(XcbConnection& x11) const {
  auto map = xcbOwned(xcb_get_modifier_mapping_reply(
      x11.get(), xcb_get_modifier_mapping(x11.get()), nullptr));
  if (!map) return 0;
  const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(map.get());
  const int perModifier = map->keycodes_per_modifier;
  xkb_keymap* keymap = keymap_.get();
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int i = 0; i < perModifier; ++i) {
      // The mapping is eight rows, one per modifier, each perModifier long. With 4 keycodes per
      // row, Mod2 is row 4 and fills entries 16 to 19; NumLock found there gives 1 << 4 = 16.
      // Unused slots hold 0.
      const xcb_keycode_t key = keycodes[modifier * perModifier + i];
      if (key == 0) continue;
      const xkb_keysym_t* syms = nullptr;
      if (xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms) == 1 &&
          syms[0] == XKB_KEY_Num_Lock) {
        return 1u << modifier;
      }
    }
  }
  return 0;
}

}  // namespace brindlet
