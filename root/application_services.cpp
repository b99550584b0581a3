#include "root/application_services.h"

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <future>

#include "actions/sounds.h"
#include "actions/system_items.h"
#include "apps/desktop_entries.h"
#include "root/linux_monitor_ports.h"
#include "root/linux_system_services.h"

#include "async/sleep.h"
#include "base/app_info.h"
#include "builtins/standard_registry.h"
#include "bus/bus_client.h"
#include "bus/session_bus.h"
#include "desktop/desktop_module.h"
#include "desktop/x11_session.h"
#include "linux/installed_desktop_settings.h"
#include "linux/portal_hotkey_grabs.h"
#include "linux/x11_hotkey_grabs.h"
#include "monitors/hotkey_manager.h"
#include "payments/payment_network.h"
#include "secrets/keyring_secrets.h"
#include "secrets/memory_secrets.h"
#include "state/devices.h"
#include "text/text.h"

namespace brindlet::Composition {

namespace {

// The "PluginAppFolders" setting: a list of paths, a leading "~" standing for the home folder.
std::vector<std::filesystem::path> pluginAppFolders(const UserDefaults& defaults) {
  std::vector<std::filesystem::path> folders;
  const auto stored = defaults.value("PluginAppFolders");
  if (!stored || !stored->isList()) return folders;
  for (const Value& item : *stored->listPayload()) {
    const std::string* path = item.stringPayload();
    if (path == nullptr) continue;
    if (path->starts_with("~")) {
      folders.push_back(AppInfo::homeDirectory().string() + path->substr(1));
    } else {
      folders.emplace_back(*path);
    }
  }
  return folders;
}

// Global shortcuts: through the desktop portal in a Wayland session whose portal serves them,
// else as X11 grabs. The portal is asked on `executor`, which another thread runs, while this
// one waits (a few milliseconds; at most the bus's time limit).
std::shared_ptr<HotkeyGrabs> hotkeyGrabs(asio::any_io_executor executor,
                                         std::shared_ptr<SdBusConnection> sessionBus,
                                         XwaylandNotice::Tell tell) {
  if (isWaylandSession() && sessionBus) {
    auto session = std::make_shared<BusClient>(sessionBus);
    std::future<bool> served = asio::co_spawn(executor, PortalHotkeyGrabs::isServed(session), asio::use_future);
    if (served.get()) return PortalHotkeyGrabs::create(std::move(session), std::move(executor));
  }
  return std::make_shared<X11HotkeyGrabs>(std::move(tell));
}

// What both forms share: the catalogue, the engine (its options say where its globals, timers
// and last events are kept), the clock, the devices present and a sound's preview.
ApplicationServices sharedServices(asio::any_io_executor executor, std::shared_ptr<Bus> bus,
                                   const ApplicationCallbacks& callbacks, std::shared_ptr<Dialogs> dialogs,
                                   std::shared_ptr<CalendarAccess> calendar,
                                   std::shared_ptr<const Services> systemServices, EngineOptions engineOptions) {
  ApplicationServices services;
  services.executor = executor;
  services.bus = bus;
  const std::shared_ptr<BusNotifier> notifier = Composition::linuxNotifier();
  const std::shared_ptr<const SystemServices> actions =
      Composition::linuxSystemServices(notifier, std::move(dialogs), callbacks.monitorProblem, std::move(calendar));
  services.registry = [actions] { return SystemItems::withSystem(actions); };
  services.setOnRunMacro = [notifier](std::function<void(Uuid)> run) { notifier->setOnRunMacro(std::move(run)); };
  services.now = [] { return std::chrono::system_clock::now(); };
  services.sleepCountingSuspend = [](std::chrono::nanoseconds duration, CancellationToken token) {
    return sleepFor(duration, std::move(token));
  };
  const auto processes = std::make_shared<ProcessRunner>();
  services.deviceNames = [reader = std::make_shared<Devices::Reader>()](DeviceKind kind) { return reader->names(kind); };
  services.playSound = [actions, processes](const std::string& sound) {
    Sounds::play(sound, "", *actions, *processes);
  };
  // As Open App starts an app that isn't running: the desktop's launcher hands the request to
  // the app, which comes to the front.
  services.bringForward = [processes](const std::string& id) {
    const auto entry = DesktopEntries::find(id, DesktopEntries::applicationFolders());
    if (!entry || entry->app.id != id) return false;
    try {
      processes->launch(SystemPrograms{}.launcher, {"launch", entry->file.string()});
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  engineOptions.unreadable = callbacks.storeProblem;
  engineOptions.saveFailed = callbacks.storeProblem;
  services.engine = assembleEngine(executor, services.registry(), std::move(systemServices), std::move(engineOptions));
  return services;
}

// The plugin host (started by the application, if at all), also looking in the folders the
// settings name.
std::shared_ptr<PluginHost> pluginHost(const ApplicationServices& services, const ApplicationCallbacks& callbacks) {
  return PluginHost::create(
      services.executor, services.bus, PluginHost::Places::standard(pluginAppFolders(*services.stores.defaults)),
      PluginHost::Callbacks{.onChange = callbacks.pluginsChanged, .onEvent = callbacks.pluginEvent});
}

// The preview's stores: the macros and the settings in memory (the first-run guide seen), the
// run counts, the activity log and the order read from nowhere and written through a saver that
// writes nothing, and no versions or proposals.
ApplicationStores previewStores(std::vector<Macro> macros, const std::shared_ptr<FileSaver>& nothingWritten) {
  const auto nowhere = [&] { return SavedFile{.path = {}, .saver = nothingWritten}; };
  return {.defaults = std::make_shared<UserDefaults>(Value::Dict{{"hasOnboarded", Value(true)}}),
          .macros = std::make_shared<MacroStore>(std::move(macros)),
          .history = nullptr,
          .proposals = nullptr,
          .usage = std::make_shared<const UsageStore>(nowhere()),
          .activity = nowhere(),
          .order = nowhere()};
}

}  // namespace

ApplicationServices assembleApplication(asio::any_io_executor executor,
                                        std::shared_ptr<SdBusConnection> sessionBus,
                                        ApplicationCallbacks callbacks, std::shared_ptr<Dialogs> dialogs) {
  // The one calendar store of the steps, the monitors and the permissions, looked for on the
  // application's own session connection.
  const auto calendar = std::make_shared<EdsCalendar>(EdsCalendar::Reach{
      .served = [bus = sessionBus ? std::make_shared<BusClient>(sessionBus) : nullptr] { return calendarStoreServed(bus); }});
  auto systemServices = Composition::systemServices();
  ApplicationServices services =
      sharedServices(executor, sessionBusOn(sessionBus), callbacks, std::move(dialogs), calendar, systemServices,
                     EngineOptions{.files = ApplicationFiles::standard().engine,
                                   .timerClock = TimerCenter::Clock::system(),
                                   .writer = FileSaver::atomicWriter(),
                                   .remover = FileSaver::plainRemover(),
                                   .unreadable = {}});
  services.files = ApplicationFiles::standard();
  services.stores = applicationStores(services.files, services.engine.saver, callbacks.storeProblem);
  services.plugins = pluginHost(services, callbacks);
  MonitorPorts ports = linuxMonitorPorts(executor, sessionBus, callbacks.monitorProblem, calendar);
  services.permissions = std::make_shared<Permissions>(PermissionPorts{
      .accessibility = ports.accessibility,
      .location = ports.location,
      .calendar = calendar,
      .sessionBus = std::make_shared<BusClient>(sessionBus),
      .hasInputExtension =
          [] {
            const auto session = openX11Session();
            return session && session->hasInputExtension();
          },
      .settings = std::make_shared<InstalledDesktopSettings>(InstalledDesktopSettings::forThisSession(
          [processes = systemServices->processes](std::string program, std::vector<std::string> arguments) {
            processes->launch(std::move(program), std::move(arguments));
          }))});
  services.currentLocation = CurrentLocation::create(executor, ports.location);
  services.monitors = SystemMonitors::create(executor, std::move(ports), callbacks.monitorEvent);
  services.monitors->setOnProblem(callbacks.monitorProblem);
  // The grabs are read on the services' executor; the application registers from its own
  // thread and hops to it with each press.
  auto hotkeys = HotkeyManager::create(hotkeyGrabs(executor, sessionBus, callbacks.monitorProblem), executor,
                                       callbacks.hotkeyPressed, callbacks.monitorProblem);
  services.registerHotkeys = [hotkeys](const std::map<Uuid, Hotkey>& wanted) {
    const std::vector<Uuid> refused = hotkeys->registerHotkeys(wanted);
    return std::set<Uuid>(refused.begin(), refused.end());
  };
  services.payments = PaymentsMonitor::make(
      executor, services.files.payments,
      std::make_shared<KeyringSecrets>(std::string(AppInfo::bundleID) + ".payments"),
      PaymentNetwork::fetch(systemServices->http), callbacks.paymentEvent, PaymentsMonitor::Clock::system(),
      callbacks.storeProblem);
  return services;
}

ApplicationServices assemblePreview(asio::any_io_executor executor, std::shared_ptr<Bus> bus,
                                    ApplicationCallbacks callbacks, std::shared_ptr<Dialogs> dialogs,
                                    std::vector<Macro> macros) {
  const auto systemServices = Composition::systemServices();
  ApplicationServices services = sharedServices(
      executor, std::move(bus), callbacks, std::move(dialogs), nullptr, systemServices,
      EngineOptions{.files = std::nullopt,
                    .timerClock = TimerCenter::Clock::system(),
                    .writer = [](const std::filesystem::path&, std::string_view) {},
                    .remover = [](const std::filesystem::path&) {},
                    .unreadable = {}});
  services.isPreview = true;
  services.stores = previewStores(std::move(macros), services.engine.saver);
  services.plugins = pluginHost(services, callbacks);
  services.payments = PaymentsMonitor::make(executor, std::nullopt, std::make_shared<MemorySecrets>(),
                                            PaymentNetwork::fetch(systemServices->http), callbacks.paymentEvent);
  return services;
}

}  // namespace brindlet::Composition
