#pragma once
// The Linux backends of the services the system monitors read. A bus that can't be reached
// leaves the sources that need it silent.
#include <asio/any_io_executor.hpp>

#include "monitors/monitor_ports.h"

namespace brindlet {

MonitorPorts linuxMonitorPorts(asio::any_io_executor executor);

}  // namespace brindlet
