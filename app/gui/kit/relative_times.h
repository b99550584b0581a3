#pragma once
// Words that say how long ago something was ("Succeeded 2 minutes ago") go stale as the clock
// moves on. The views that show them are told each second to say them again, by one timer that
// all of them share and that runs only while one of them is shown: a hidden window costs nothing.
#include <functional>

class QWidget;

namespace brindlet::Kit {

// Calls `refresh` each second while `view` is shown, for as long as the view lives. The refresh
// sets only what changed.
void refreshWhileShown(QWidget& view, std::function<void()> refresh);
// Whether the shared timer runs: a view that asked is shown.
bool relativeTimesTicking();

}  // namespace brindlet::Kit
