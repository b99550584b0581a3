#pragma once
// Short texts for the time a timer has left, for the tray and the timer rows. Seconds are
// rounded up; a negative or undefined time counts as none.
#include <string>

namespace brindlet::TimerText {

// "45s", "3m", "2h", "1h 5m".
std::string shortText(double seconds);
// "45 sec left", "3 min left", "2 hr left", "1 hr 5 min left".
std::string left(double seconds);

}  // namespace brindlet::TimerText
