#pragma once
// Counts in the stores' JSON files: numbers without a fraction that an int64 holds.
#include <cstdint>
#include <optional>

#include "model/value.h"

namespace brindlet {

// The member's whole number; nothing when it is missing, not a number, has a fraction or lies
// beyond an int64.
std::optional<std::int64_t> wholeNumber(const Value* value);

}  // namespace brindlet
