#pragma once
// The macros a person finds on the very first start: the failure alert of the gallery, and
// two samples without triggers to run by hand. Each call builds a new macro with new ids.
#include "model/macro.h"

namespace brindlet::Samples {

// "Tell Me When a Macro Fails": a notification whenever another macro fails.
Macro failureAlert();
// "Say Hello": names the app in front in a notification.
Macro hello();
// "Disk Space Check": tells how full the startup disk is.
Macro diskSpace();

}  // namespace brindlet::Samples
