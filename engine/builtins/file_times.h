#pragma once
// The times the file system records on an item (seconds and nanoseconds since 1970), as
// instants of the clock.
#include <cstdint>

#include "base/time.h"

namespace brindlet::Builtins {

// A time beyond the clock's range (about 1678 to 2261: a file dated in the year 2300) is held
// at its ends, as every date is, so that it still reads and sorts as far in the future or past.
Timestamp fileTime(std::int64_t seconds, std::int64_t nanoseconds);

}  // namespace brindlet::Builtins
