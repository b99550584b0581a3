#pragma once
// What the switched-on macros' triggers ask of the on-demand watchers: from each trigger's type
// and settings to what the system monitors watch for it.
#include <vector>

#include "model/macro.h"
#include "monitors/system_monitors.h"

namespace brindlet {

// What the on-demand watchers must watch for these macros (the switched-on ones).
SystemMonitors::Needs monitorNeeds(const std::vector<Macro>& macros);

}  // namespace brindlet
