#pragma once
// Which Linux backend serves each service the system monitors read. A bus that can't be
// reached leaves the sources that need it silent.
#include <asio/any_io_executor.hpp>
#include <memory>

#include "bus/sd_bus_connection.h"
#include "monitors/monitor_ports.h"

namespace brindlet::Composition {

// The backends on `executor`; the session bus's services and the program's own messages go
// through the one `sessionBus` connection (none: no session bus).
MonitorPorts linuxMonitorPorts(asio::any_io_executor executor,
                               std::shared_ptr<SdBusConnection> sessionBus);

}  // namespace brindlet::Composition
