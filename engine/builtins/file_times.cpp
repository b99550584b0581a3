#include "builtins/file_times.h"

#include <chrono>

namespace brindlet::Builtins {

Timestamp fileTime(std::int64_t seconds, std::int64_t nanoseconds) {
  // Whole seconds are exact as a double; the clock's ends leave room for the fraction.
  return *fromSecondsSince2001(static_cast<double>(seconds) - static_cast<double>(unixTimeOf2001)) +
         std::chrono::duration_cast<Timestamp::duration>(std::chrono::nanoseconds(nanoseconds));
}

}  // namespace brindlet::Builtins
