#pragma once
// A running timer in one line, for the menu bar's menu and the sidebar's timer rows:
// "Tea: 3 min left, until 9:41 AM".
#include <string>

#include "base/time.h"
#include "stores/running_timer.h"

namespace brindlet {

std::string timerLine(const RunningTimer& timer, Timestamp now);

}  // namespace brindlet
