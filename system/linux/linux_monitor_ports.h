#pragma once
// The Linux backends of the services the system monitors read.
#include "monitors/monitor_ports.h"

namespace brindlet {

MonitorPorts linuxMonitorPorts();

}  // namespace brindlet
