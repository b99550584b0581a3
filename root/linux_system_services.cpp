/*
 * Supplies the services that macro steps use on Linux, along with the notifier, the app lists and
 * the folder change log. linuxSystemServices creates one lazy client per bus and shares it among
 * the backends that need it; the notifier and the accessibility session use connections of their
 * own. Objects needed in several places, such as the running apps, the windows and the front
 * window, are created once and captured or passed as shared pointers, so they live as long as
 * whichever service uses them.
 */
#include "root/linux_system_services.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

#include "apps/current_desktop.h"
#include "base/app_info.h"
#include "bus/bus_client.h"
#include "desktop/window_placement.h"
#include "images/image_conversion.h"
#include "bus/lazy_bus_client.h"
#include "linux/desktop_entry_apps.h"
#include "linux/at_spi_accessibility.h"
#include "linux/at_spi_tree.h"
#include "linux/inotify_folder_change_log.h"
#include "linux/linux_media_state.h"
#include "linux/logind_power_control.h"
#include "linux/mpris_players.h"
#include "linux/proc_running_apps.h"
#include "linux/system_bus_readings.h"
#include "linux/x11_app_windows.h"
#include "linux/x11_display_server.h"
#include "linux/x11_front_window.h"
#include "linux/x11_key_presses.h"

namespace brindlet::Composition {

namespace {

// The executable lives in <prefix>/bin (or the build's app/ folder).
std::filesystem::path bundledSoundsFolder() {
  // /proc/self/exe links to the running executable wherever it was started from, so neither the
  // working directory nor PATH matters.
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // An empty path stands for no bundled sounds folder.
  if (error) return {};
  // The first parent_path drops the file name and the second the folder: /usr/bin/app gives /usr,
  // then /usr/share/brindlet/Sounds.
  return executable.parent_path().parent_path() / "share" / "brindlet" / "Sounds";
}

// AT-SPI through a session-bus connection of the operation's own; without a session bus the
// switch reads as off and no app shows anything.
Accessibility::Session atSpiSession(asio::any_io_executor executor) {
  // Stays null if opening throws; both objects are still made, sharing whatever client there is.
  std::shared_ptr<BusClient> session;
  try {
    session = BusClient::open(SdBusConnection::Kind::session, std::move(executor));
  } catch (const std::exception&) {
  }
  return {std::make_shared<AtSpiAccessibility>(session), std::make_shared<AtSpiTree>(session)};
}

}  // namespace

void sayOnStandardError(std::string sentence) {
  sentence += '\n';
  // The newline is already part of the text, so the line goes out in one call and another thread's
  // stderr output can't fall between the two. The text is written by length and never read as a
  // format string.
  std::fwrite(sentence.data(), 1, sentence.size(), stderr);
  std::fflush(stderr);
}

std::shared_ptr<BusNotifier> linuxNotifier() {
  // This lazy client is separate from the one linuxSystemServices makes, so the notifier can be
  // built first and handed in.
  return BusNotifier::make(std::make_shared<LazyBusClient>(SdBusConnection::Kind::session),
                           std::make_shared<ProcessRunner>(), SystemPrograms{}.opener);
}

AppPorts linuxAppPorts() {
  return {std::make_shared<DesktopEntryApps>(), std::make_shared<ProcRunningApps>()};
}

std::shared_ptr<const SystemServices> linuxSystemServices() { return linuxSystemServices(linuxNotifier()); }

std::shared_ptr<const SystemServices> linuxSystemServices(std::shared_ptr<BusNotifier> notifier,
                                                          std::shared_ptr<Dialogs> dialogs,
                                                          XwaylandNotice::Tell tell,
                                                          std::shared_ptr<CalendarAccess> calendar) {
  const char* display = std::getenv("DISPLAY");
  const auto session = std::make_shared<LazyBusClient>(SdBusConnection::Kind::session);
  const auto system = std::make_shared<LazyBusClient>(SdBusConnection::Kind::system);
  const auto apps = std::make_shared<ProcRunningApps>();
  const auto windows = std::make_shared<X11AppWindows>();
  const auto x11 = std::make_shared<X11DisplayServer>();
  const auto frontWindow = std::make_shared<X11FrontWindow>(x11);
  // Copies `tell`, which is moved into the key presses further down; this copy has to be taken
  // before that move. The notice is shared by every placement opened later, so what it remembers
  // spans them all.
  const auto windowMoves = std::make_shared<XwaylandNotice>(X11Feature::windowMoves, tell);
  // The power control's callback holds `windows` by shared pointer, so turning the display off
  // works even if the rest of this set is gone. An unset DISPLAY and an empty one both count as
  // having no display.
  return std::make_shared<const SystemServices>(SystemServices{
      .apps = apps,
      .windows = windows,
      .frontWindow = frontWindow,
      .display = x11,
      .power = std::make_shared<SystemBusPower>(system),
      .network = std::make_shared<SystemBusNetwork>(system),
      .media = std::make_shared<LinuxMediaState>(),
      .notifier = std::move(notifier),
      .dialogs = std::move(dialogs),
      .music = std::make_shared<MprisPlayers>(session),
      .powerControl = LogindPowerControl::make(system, session, [windows] { windows->displayOff(); }),
      .images = moduleImageConverter(),
      .accessibility = std::make_shared<Accessibility>(Accessibility::Services{
          .open = atSpiSession,
          .apps = apps,
          .frontWindow = frontWindow,
          .openPlacement =
              [windowMoves] {
                std::unique_ptr<WindowPlacement> placement = openWindowPlacement();
                // The notice is reached only once a placement really opened; a null one is passed
                // back to the caller without it.
                if (placement) windowMoves->reached();
                return placement;
              }}),
      .keys = std::make_shared<X11KeyPresses>(std::move(tell)),
      .calendar = std::move(calendar),
      .bundledSounds = bundledSoundsFolder(),
      .dataDirectories = AppInfo::dataDirectories(),
      .currentDesktop = CurrentDesktop::ofThisSession(),
      .rememberedThemes = AppInfo::supportDirectory() / "appearance-themes.json",
      .hasDisplay = display != nullptr && *display != '\0',
  });
}

std::unique_ptr<FolderChangeLog> linuxFolderChangeLog(std::filesystem::path folder) {
  // The caller owns the log alone, and each call makes a new one for its folder.
  return std::make_unique<InotifyFolderChangeLog>(std::move(folder));
}

}  // namespace brindlet::Composition
