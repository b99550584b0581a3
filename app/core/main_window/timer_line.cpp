#include "core/main_window/timer_line.h"

#include "stores/timer_text.h"

namespace brindlet {

std::string timerLine(const RunningTimer& timer, Timestamp now) {
  return timer.name + ": " + TimerText::left(timer.remaining(now)) + ", until " +
         TimeZone::current().format(timer.endsAt, DateStyle::none, DateStyle::shortStyle);
}

}  // namespace brindlet
