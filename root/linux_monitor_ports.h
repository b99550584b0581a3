#pragma once
// Which Linux backend serves each service the system monitors read. A bus that can't be
// reached leaves the sources that need it silent.
#include <asio/any_io_executor.hpp>
#include <memory>

#include "bus/sd_bus_connection.h"
#include "calendar/eds_calendar.h"
#include "linux/xwayland_notice.h"
#include "monitors/monitor_ports.h"

namespace brindlet::Composition {

// The backends on `executor`; the session bus's services and the program's own messages go
// through the one `sessionBus` connection (none: no session bus). `tell` hears what the
// backends say once of this session's limits.
MonitorPorts linuxMonitorPorts(asio::any_io_executor executor,
                               std::shared_ptr<SdBusConnection> sessionBus,
                               XwaylandNotice::Tell tell,
                               std::shared_ptr<CalendarAccess> calendar = std::make_shared<EdsCalendar>());

}  // namespace brindlet::Composition
