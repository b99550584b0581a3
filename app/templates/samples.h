#pragma once
// The two macros without triggers a person finds on the very first start, after the failure
// alert of the gallery, to run by hand. Each call builds a new macro with new ids.
#include "model/macro.h"

namespace brindlet::Samples {

// "Say Hello": names the app in front in a notification.
Macro hello();
// "Disk Space Check": tells how full the startup disk is.
Macro diskSpace();

}  // namespace brindlet::Samples
