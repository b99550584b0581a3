#pragma once
// "3 minutes ago", "yesterday", "in 2 hr.": how far one date lies from another, in the largest
// whole calendar unit on the person's clock, worded by ICU in the person's locale for dates.
#include <string>

#include "base/time.h"

namespace brindlet {

enum class RelativeStyle {
  named,          // "now", "yesterday", "last week", else "3 minutes ago"
  numeric,        // "0 seconds ago", "1 day ago"
  numericNarrow,  // "3m ago"
};

// Empty when ICU can't word it.
std::string relativeTime(Timestamp date, Timestamp now, RelativeStyle style);

}  // namespace brindlet
