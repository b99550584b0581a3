/*
 * Chooses the Linux backend for each port the monitors read and wires the backends to shared
 * connections. The system bus is opened here, while the session bus arrives as a connection that
 * is wrapped twice, once for the backends and once as the program's own bus. One X11 display
 * server likewise serves the app activity, the front window and the display port.
 */
#include "root/linux_monitor_ports.h"

#include <chrono>
#include <exception>
#include <memory>

#include "bus/bus_client.h"
#include "bus/session_bus.h"
#include "desktop/desktop_module.h"
#include "linux/at_spi_accessibility.h"
#include "linux/geoclue_location.h"
#include "linux/inotify_folder_events.h"
#include "linux/joined_app_activity.h"
#include "linux/linux_media_state.h"
#include "linux/logind_session_events.h"
#include "linux/mutter_idle_display_server.h"
#include "linux/network_manager_status.h"
#include "linux/portal_appearance.h"
#include "linux/proc_mount_table.h"
#include "linux/realtime_timer.h"
#include "linux/systemd_app_units.h"
#include "linux/upower_supply.h"
#include "linux/x11_app_activity.h"
#include "linux/x11_display_server.h"
#include "linux/x11_front_window.h"
#include "linux/x11_key_presses.h"
#include "linux/x11_keyboard_input.h"

namespace brindlet::Composition {

namespace {

// Turns a failed connection into a null client, so a missing bus doesn't stop the other ports from
// being built. Backends given this client must accept null.
std::shared_ptr<BusClient> openOrNothing(SdBusConnection::Kind kind,
                                         const asio::any_io_executor& executor) {
  try {
    return BusClient::open(kind, executor);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

MonitorPorts linuxMonitorPorts(asio::any_io_executor executor,
                               std::shared_ptr<SdBusConnection> sessionBus,
                               XwaylandNotice::Tell tell,
                               std::shared_ptr<CalendarAccess> calendar) {
  const auto system = openOrNothing(SdBusConnection::Kind::system, executor);
  // Wraps the caller's connection instead of opening another; null when there is none, and the
  // session-bus backends below are still built with that null.
  const auto session = sessionBus ? std::make_shared<BusClient>(sessionBus) : nullptr;
  std::shared_ptr<Bus> bus = sessionBus ? sessionBusOn(sessionBus) : nullptr;
  const auto x11 = std::make_shared<X11DisplayServer>();
  std::shared_ptr<DisplayServer> display = x11;
  // On Wayland the X11 server is wrapped, not dropped: the Mutter one receives it together with
  // the session client. Code below that needs X11 itself goes on using `x11`, so only the display
  // port changes.
  if (isWaylandSession()) display = std::make_shared<MutterIdleDisplayServer>(x11, session);
  // Two sources feed one port: X11 for apps seen through the display, and systemd units through
  // the session bus.
  const auto apps = std::make_shared<JoinedAppActivity>(std::vector<std::shared_ptr<AppActivity>>{
      std::make_shared<X11AppActivity>(x11), std::make_shared<SystemdAppUnits>(session)});
  // `tell` is copied into both the front window and the keyboard input, so either can report a
  // limit of the session. The ordinary folders and the screenshot folders get separate inotify
  // objects, so neither shares its watches with the other.
  return MonitorPorts{.apps = apps,
                      .session = std::make_shared<LogindSessionEvents>(system),
                      .wallClock = std::make_shared<RealtimeTimer>(),
                      .network = std::make_shared<NetworkManagerStatus>(system),
                      .power = std::make_shared<UPowerSupply>(system),
                      .mounts = std::make_shared<ProcMountTable>(),
                      .display = display,
                      .appearance = std::make_shared<PortalAppearance>(session),
                      .folders = std::make_shared<InotifyFolderEvents>(),
                      .screenshotFolders = std::make_shared<InotifyFolderEvents>(),
                      .frontWindow = std::make_shared<X11FrontWindow>(x11, tell),
                      .accessibility = std::make_shared<AtSpiAccessibility>(session),
                      .media = std::make_shared<LinuxMediaState>(),
                      .calendar = std::move(calendar),
                      .location = std::make_shared<GeoClueLocation>(system),
                      .keyboard = std::make_shared<X11KeyboardInput>(tell),
                      .keyPresses = std::make_shared<X11KeyPresses>(),
                      .bus = std::move(bus),
                      .now = [] { return std::chrono::system_clock::now(); }};
}

}  // namespace brindlet::Composition
