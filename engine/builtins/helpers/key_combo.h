#pragma once
// Key combinations as people write them in a step's settings ("cmd+shift+4"), read into a
// virtual key code of the US keyboard layout and four modifier flags. The stored codes are the
// ones macros carry; turning them into this machine's keys is the platform layer's job.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace brindlet {

struct KeyCombo {
  std::uint16_t keyCode = 0;
  bool command = false;
  bool shift = false;
  bool option = false;
  bool control = false;

  // Reads modifier words followed by one key name, separated by "+", in any letter case.
  // Throws BrindletError::message naming the piece it could not read.
  static KeyCombo parse(std::string_view text);

  // Every key name (lower case) with its virtual key code.
  static const std::map<std::string, std::uint16_t, std::less<>>& keyCodes();

  friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

}  // namespace brindlet
