#pragma once
// Keys pressed and text typed into whatever has the keyboard's attention, as if someone typed
// them. Each call blocks for a few round trips with the display server.
#include <string_view>

#include "builtins/helpers/key_combo.h"

namespace brindlet {

class KeyPresses {
 public:
  virtual ~KeyPresses() = default;
  // Presses and releases the combination: its key and its modifiers held around it. False when
  // the key can't be pressed here. Throws BrindletError::message when this session can't press
  // keys at all.
  virtual bool press(const KeyCombo& combo) = 0;
  // Types each code point of the UTF-8 text by its keysym; a code point that can't be typed is
  // left out. Throws BrindletError::message when this session can't press keys at all.
  virtual void type(std::string_view text) = 0;
};

}  // namespace brindlet
