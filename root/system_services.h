#pragma once
// Which implementation serves each of the system actions' services on this computer.
#include <memory>

#include "actions/system_services.h"

namespace brindlet::Composition {

// The Linux backends: the running apps from /proc, the desktop's programs, the program's own
// sounds beside the executable (<prefix>/share/brindlet/Sounds). Services this session lacks
// stay empty.
std::shared_ptr<const SystemServices> linuxSystemServices();

}  // namespace brindlet::Composition
