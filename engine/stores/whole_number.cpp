#include "stores/whole_number.h"

#include <cmath>

namespace brindlet {

std::optional<std::int64_t> wholeNumber(const Value* value) {
  const double* number = value ? value->numberPayload() : nullptr;
  if (!number || std::trunc(*number) != *number) return std::nullopt;
  // The largest double below 2^63 is the last one an int64 holds.
  if (std::fabs(*number) >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

}  // namespace brindlet
