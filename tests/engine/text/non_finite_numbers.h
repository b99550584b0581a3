#pragma once
// The numbers without a finite value, which number text, values and JSON each treat their way.
#include <limits>

namespace brindlet::testing {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace brindlet::testing
