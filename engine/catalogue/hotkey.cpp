#include "catalogue/hotkey.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet {

namespace {

// The entry as a whole number cut toward zero, when it converts and fits below `limit`.
std::optional<std::uint64_t> wholeEntry(const Value& dict, std::string_view key, double limit) {
  const Value* entry = dict.find(key);
  if (entry == nullptr) return std::nullopt;
  double x = 0;
  try {
    x = std::trunc(entry->asNumber());
  } catch (const BrindletError&) {
    return std::nullopt;
  }
  if (!(x >= 0 && x < limit)) return std::nullopt;
  return static_cast<std::uint64_t>(x);
}

// clang-format off
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 26> keyNames = {{
    {49, "Space"}, {36, "\u21A9"}, {48, "\u21E5"}, {51, "\u232B"}, {117, "\u2326"},
    {53, "\u238B"}, {123, "\u2190"}, {124, "\u2192"}, {126, "\u2191"}, {125, "\u2193"},
    {115, "\u2196"}, {119, "\u2198"}, {116, "\u21DE"}, {121, "\u21DF"},
    {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"},
    {98, "F7"}, {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
}};
// clang-format on

constexpr std::array<std::pair<std::uint64_t, std::string_view>, 4> modifierSymbols = {{
    {0x40000, "\u2303"},   // control
    {0x80000, "\u2325"},   // option
    {0x20000, "\u21E7"},   // shift
    {0x100000, "\u2318"},  // command
}};

}  // namespace

std::string Hotkey::describe(std::uint16_t keyCode, std::uint64_t modifiers,
                             const std::optional<std::string>& characters) {
  std::string text;
  for (const auto& [flag, symbol] : modifierSymbols) {
    if (modifiers & flag) text += symbol;
  }
  for (const auto& [code, name] : keyNames) {
    if (code == keyCode) return text + std::string(name);
  }
  if (characters) return text + text::uppercased(*characters);
  return text + "Key " + text::formatNumber(keyCode);
}

std::optional<Hotkey> Hotkey::fromValue(const Value& value) {
  if (!value.isDict()) return std::nullopt;
  auto keyCode = wholeEntry(value, "keyCode", 4294967296.0);
  auto modifiers = wholeEntry(value, "modifiers", 18446744073709551616.0);
  if (!keyCode || !modifiers) return std::nullopt;
  const Value* display = value.find("display");
  return Hotkey{static_cast<std::uint32_t>(*keyCode), *modifiers, display ? display->stringValue() : ""};
}

Value Hotkey::value() const {
  return Value::dict({{"keyCode", static_cast<double>(keyCode)},
                      {"modifiers", static_cast<double>(modifiers)},
                      {"display", display}});
}

}  // namespace brindlet
