#pragma once
// The running application's services, as the composition root builds them: the engine with
// its stores, the application's own stores, the plugin host, the system monitors and the payments monitor,
// each calling back into the application through the callbacks it hands in. The application
// object takes the set and does its own steps with it; tests hand in a set of fakes.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "bus/bus.h"
#include "catalogue/hotkey.h"
#include "catalogue/param_kind.h"
#include "monitors/system_monitors.h"
#include "payment_polling/payments_monitor.h"
#include "permissions/permissions.h"
#include "plugin_host/plugin_host.h"
#include "ports/dialogs.h"
#include "state/current_location.h"
#include "root/application_stores.h"
#include "root/composition.h"

namespace brindlet {

class SdBusConnection;

// Where the services' events and changes go. Each may be called on any thread.
struct ApplicationCallbacks {
  std::function<void(TriggerEvent)> monitorEvent;
  std::function<void(TriggerEvent)> pluginEvent;
  std::function<void(std::vector<PluginHost::Installed>, std::vector<std::string>)> pluginsChanged;
  std::function<void(TriggerEvent)> paymentEvent;
  // A registered global shortcut was pressed: the id it was registered under, and the shortcut.
  std::function<void(Uuid, Hotkey)> hotkeyPressed;
  // A sentence about a problem the monitors found while watching, or that the desktop has no
  // shortcuts, for the person to see.
  std::function<void(std::string)> monitorProblem;
  // A sentence about one of the application's stores' files: it couldn't be saved, or it
  // couldn't be read and was set aside.
  std::function<void(std::string)> storeProblem;
};

struct ApplicationServices {
  // The services' own thread: trigger events are handed to the engine from tasks there.
  asio::any_io_executor executor;
  ApplicationFiles files;  // none in the preview form
  EngineAssembly engine;
  ApplicationStores stores;  // writing through the engine's saver
  std::shared_ptr<PluginHost> plugins;
  std::shared_ptr<SystemMonitors> monitors;  // none where nothing is watched
  std::shared_ptr<PaymentsMonitor> payments;  // none where nothing is polled
  std::shared_ptr<PermissionSource> permissions;  // none where no permission is read
  std::shared_ptr<Bus> bus;
  // The agents' run requests are handed to the application object (AppModel::runRequested) from
  // the connection that owns the application's name, which held them from before it was
  // claimed; false: the object hears them on `bus`.
  bool runRequestsHeld = false;
  // Replaces the registered global shortcuts and gives the ids the system refused; none where
  // shortcuts can't be registered.
  std::function<std::set<Uuid>(const std::map<Uuid, Hotkey>&)> registerHotkeys;
  // The catalogue for the editor and for the engine; a new one on each call.
  std::function<Registry()> registry;
  std::function<Timestamp()> now;
  // Waits the time, counting the time the computer sleeps; throws CancelledError when the
  // token is cancelled.
  std::function<asio::awaitable<void>(std::chrono::nanoseconds, CancellationToken)> sleepCountingSuspend;
  // Brings the installed app with that desktop-file id to the front; false when it can't.
  std::function<bool(const std::string& desktopID)> bringForward;
  // Where the computer is, for the place settings' lookups (called on `executor`); none where
  // location isn't read.
  std::shared_ptr<CurrentLocation> currentLocation;
  // The names a device setting offers now (called on `executor`, which the reading never holds
  // up); empty where no devices are read.
  std::function<asio::awaitable<std::vector<std::string>>(DeviceKind)> deviceNames;
  // Plays a sound choice once, as the Play Sound step does; throws BrindletError with the
  // sentence when it can't. Empty where no sound is played.
  std::function<void(const std::string& sound)> playSound;
  // Hands the notifier what clicking a notification that runs a macro does (called with the
  // macro's id, on any thread); empty where notifications can't be clicked.
  std::function<void(std::function<void(Uuid)>)> setOnRunMacro;
  // The preview's: its macros are drawn, never run, so the object hands its services (the
  // engine, the plugin host, the payments monitor) nothing and starts none of them.
  bool isPreview = false;
};

// Builds the services when the application asks, in its own order, with its callbacks.
using ApplicationAssembler = std::function<ApplicationServices(ApplicationCallbacks)>;

}  // namespace brindlet

namespace brindlet::Composition {

// The program's real services on `executor`; the program's own messages, the plugin host, the
// monitors and the permissions all talk over the one `sessionBus` connection; the plugin host
// also looks in the extra application folders; the steps show their dialogs with `dialogs`.
ApplicationServices assembleApplication(asio::any_io_executor executor,
                                        std::shared_ptr<SdBusConnection> sessionBus,
                                        ApplicationCallbacks callbacks, std::shared_ptr<Dialogs> dialogs);
// The preview form, for drawing the windows with sample content: no file of the person's is read
// or written. The macros given and the settings live in memory, the saver writes and removes
// nothing, and no runs, versions or proposals are kept; the catalogue and the plugin host (never
// started) are the program's, the engine's globals, timers and last events live in memory, the
// payments monitor keeps its accounts and keys in memory, and there are no monitors, location,
// permissions or shortcuts.
ApplicationServices assemblePreview(asio::any_io_executor executor, std::shared_ptr<Bus> bus,
                                    ApplicationCallbacks callbacks, std::shared_ptr<Dialogs> dialogs,
                                    std::vector<Macro> macros);

}  // namespace brindlet::Composition
