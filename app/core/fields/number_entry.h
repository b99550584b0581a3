#pragma once
// What a typed number setting (or a global's value) stores, and when its field may show the
// stored value again. Locale-free: Qt sets the C library's locale, so nothing here uses it.
#include <optional>
#include <string_view>

#include "model/value.h"

namespace brindlet::NumberEntry {

// The number the whole text spells ("42", "-3.5", "+1e3", "0x10"), when it is finite: "nan",
// "inf" and "1e400" are no numbers here.
std::optional<double> finiteNumber(std::string_view text);

// A number when the text is one, else the text itself.
Value stored(std::string_view text);

// Whether a field showing `shown` should be given the text of the bound value again. While it
// has the focus it keeps what is typed whenever that already stands for the bound value, so
// "0." or "1e1" stay as typed and the cursor stays where it is.
bool shouldRefresh(std::string_view shown, const Value& bound, bool hasFocus);

}  // namespace brindlet::NumberEntry
