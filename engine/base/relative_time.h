#pragma once
// "3 minutes ago", "in 2 hr.": how far one date lies from another, in the largest whole
// calendar unit on the person's clock, worded by ICU in the person's locale for dates.
#include <string>

#include "base/time.h"

namespace brindlet {

enum class RelativeStyle { wide, narrow };

// Empty when ICU can't word it.
std::string relativeTime(Timestamp date, Timestamp now, RelativeStyle style = RelativeStyle::wide);

}  // namespace brindlet
