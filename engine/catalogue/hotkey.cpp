#include "catalogue/hotkey.h"

#include <cmath>
#include <limits>

#include "base/brindlet_error.h"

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

}  // namespace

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
