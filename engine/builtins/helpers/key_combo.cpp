/*
 * Reads a written key combination into a key code and modifier flags. parse lowers the text,
 * splits it at "+", looks the last piece up in the key table and then matches the pieces before it
 * against the modifier words. Both tables hold lower-case names for that reason, and the first
 * piece that fits neither role ends the reading with an error.
 */
#include "builtins/helpers/key_combo.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "builtins/helpers/text_pieces.h"
#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet {

namespace {

std::map<std::string, std::uint16_t, std::less<>> makeKeyCodes() {
  // clang-format off
  std::map<std::string, std::uint16_t, std::less<>> codes = {
      {"a", 0},  {"b", 11}, {"c", 8},  {"d", 2},  {"e", 14}, {"f", 3},  {"g", 5},
      {"h", 4},  {"i", 34}, {"j", 38}, {"k", 40}, {"l", 37}, {"m", 46}, {"n", 45},
      {"o", 31}, {"p", 35}, {"q", 12}, {"r", 15}, {"s", 1},  {"t", 17}, {"u", 32},
      {"v", 9},  {"w", 13}, {"x", 7},  {"y", 16}, {"z", 6},
      {"0", 29}, {"1", 18}, {"2", 19}, {"3", 20}, {"4", 21}, {"5", 23}, {"6", 22},
      {"7", 26}, {"8", 28}, {"9", 25},
      {"=", 24}, {"-", 27}, {"]", 30}, {"[", 33}, {"'", 39}, {";", 41}, {"\\", 42},
      {",", 43}, {"/", 44}, {".", 47}, {"`", 50},
      {"return", 36}, {"enter", 36}, {"tab", 48}, {"space", 49}, {"delete", 51},
      {"backspace", 51}, {"escape", 53}, {"esc", 53}, {"forwarddelete", 117},
      {"home", 115}, {"end", 119}, {"pageup", 116}, {"pagedown", 121},
      {"left", 123}, {"right", 124}, {"down", 125}, {"up", 126},
  };
  // clang-format on
  constexpr std::array<std::uint16_t, 12> functionKeys = {122, 120, 99,  118, 96,  97,
                                                          98,  100, 101, 109, 103, 111};
  // The codes follow no sequence, so position carries the meaning: index 0 is f1 with 122 and
  // index 4 is f5 with 96.
  for (std::size_t i = 0; i < functionKeys.size(); ++i) {
    codes.emplace("f" + text::formatNumber(static_cast<double>(i + 1)), functionKeys[i]);
  }
  return codes;
}

using Flag = bool KeyCombo::*;
// Each word points at the flag it sets, so several spellings can share one: "opt", "option" and
// "alt" all set `option`.
constexpr std::array<std::pair<std::string_view, Flag>, 12> modifierWords = {{
    {"cmd", &KeyCombo::command},
    {"command", &KeyCombo::command},
    {"\u2318", &KeyCombo::command},
    {"shift", &KeyCombo::shift},
    {"\u21E7", &KeyCombo::shift},
    {"opt", &KeyCombo::option},
    {"option", &KeyCombo::option},
    {"alt", &KeyCombo::option},
    {"\u2325", &KeyCombo::option},
    {"ctrl", &KeyCombo::control},
    {"control", &KeyCombo::control},
    {"\u2303", &KeyCombo::control},
}};

}  // namespace

// Built on the first call and kept, so the reference stays valid for later callers. The
// std::less<> comparator lets parse search with a string_view without making a string.
const std::map<std::string, std::uint16_t, std::less<>>& KeyCombo::keyCodes() {
  static const auto codes = makeKeyCodes();
  return codes;
}

KeyCombo KeyCombo::parse(std::string_view input) {
  const std::string lowered = text::lowercased(input);
  // The pieces are views into `lowered`, which therefore has to stay alive and unchanged until
  // parse returns.
  std::vector<std::string_view> pieces;
  for (std::string_view piece : splitAt(lowered, "+")) {
    piece = text::trimmedSpacesAndTabs(piece);
    // Dropping empty pieces makes "cmd++4" read like "cmd+4". It also means "+" can't be given as
    // a key: "cmd++" leaves only "cmd", which is then refused as a key name.
    if (!piece.empty()) pieces.push_back(piece);
  }
  if (pieces.empty())
    throw BrindletError::message("No keys given. Write something like cmd+shift+4.");

  const auto key = keyCodes().find(pieces.back());
  if (key == keyCodes().end()) {
    throw BrindletError::message(quoted(pieces.back()) +
                                 " isn't a key I know. Use a letter, a number, or a name such as "
                                 "return, space, left, f5.");
  }
  KeyCombo combo;
  combo.keyCode = key->second;
  // Only modifiers may remain for the loop. In "cmd+shift+4" the key gives code 21 and the loop
  // sets `command` and `shift`; naming a modifier twice changes nothing.
  pieces.pop_back();
  for (std::string_view piece : pieces) {
    auto word = std::find_if(modifierWords.begin(), modifierWords.end(),
                             [&](const auto& entry) { return entry.first == piece; });
    if (word == modifierWords.end()) {
      throw BrindletError::message(quoted(piece) +
                                   " isn't a modifier key. Use cmd, shift, opt or ctrl.");
    }
    combo.*(word->second) = true;
  }
  return combo;
}

}  // namespace brindlet
