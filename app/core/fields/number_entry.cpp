/*
 * Decides whether typed text is stored as a number or as text, and from that whether a field's
 * text may be replaced.
 */
#include "core/fields/number_entry.h"

#include <cmath>
#include <string>

#include "text/text.h"

namespace brindlet::NumberEntry {

std::optional<double> finiteNumber(std::string_view text) {
  const std::optional<double> number = text::parseNumber(text);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

Value stored(std::string_view text) {
  if (const std::optional<double> number = finiteNumber(text)) return Value(*number);
  return Value(std::string(text));
}

bool shouldRefresh(std::string_view shown, const Value& bound, bool hasFocus) {
  // Values are compared, not spellings: a focused "1e1" already stands for a bound 10.
  if (hasFocus && stored(shown) == bound) return false;
  return shown != bound.stringValue();
}

}  // namespace brindlet::NumberEntry
