/*
 * Brings the application to life and joins its windows to the background services. Construction
 * builds the services, loads or seeds the macros and synchronises once, then starts a coroutine
 * that installs listeners, gives the engine its macros and registry, and only at the end starts
 * the monitors and sends the startup event. Service callbacks are posted to the main executor,
 * where they update published state or pass a trigger event on; calls the other way are coroutines
 * the caller doesn't wait for. Edits are synchronised late, by a restarted timer, so prepareToQuit
 * has to run before the application ends.
 */
#include "core/app_model.h"

#include <QPointer>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <exception>
#include <utility>

#include "base/brindlet_error.h"
#include "core/quick_run.h"
#include "templates/samples.h"
#include "model/macro_order.h"
#include "plugins/plugin_catalogue.h"

namespace brindlet {

namespace {

// A callback for a service: runs `work` on the main thread while the object lives.
template <class... Args, class Work>
std::function<void(Args...)> onMain(asio::any_io_executor main, QPointer<AppModel> self, Work work) {
  // The arguments are moved into the posted handler, which owns them until it runs, since the
  // service's call has returned by then. The object is looked up inside that handler, on the main
  // executor, not on the service's thread; if it has gone, the arguments are simply dropped.
  return [main, self, work](Args... args) {
    asio::post(main, [self, work, ... args = std::decay_t<Args>(std::move(args))]() mutable {
      if (AppModel* model = self.data()) work(*model, std::move(args)...);
    });
  };
}

}  // namespace

AppModel::AppModel(asio::any_io_executor mainThread, const ApplicationAssembler& assemble, bool isPreview,
                   QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), isPreview_(isPreview) {
  // Starting a running QTimer restarts it, so a burst ends in one call: edits at 0, 100 and 200 ms
  // synchronise once, at about 450 ms.
  syncSoon_.setSingleShot(true);
  syncSoon_.setInterval(250);
  connect(&syncSoon_, &QTimer::timeout, this, [this] { sync(macros_); });
  activitySaveSoon_.setSingleShot(true);
  activitySaveSoon_.setInterval(1000);
  connect(&activitySaveSoon_, &QTimer::timeout, this, &AppModel::saveActivity);
  countdownTick_.setInterval(1000);
  connect(&countdownTick_, &QTimer::timeout, this, &AppModel::refreshCountdown);

  // The callbacks exist before services_ is assigned. That works because asio::post never runs its
  // handler inside the call: an event raised during assembly waits for the main executor.
  services_ = assemble(callbacks());
  const ApplicationFiles& files = services_.files;
  history_.emplace(files.history);
  history_->spacing = 600;
  history_->limit = 20;
  showOnboarding_ = !services_.defaults->boolValue("hasOnboarded");
  registry_ = services_.registry();
  store_.emplace(files.macros);
  usageStore_.emplace(files.usage);
  proposals_.emplace(files.proposals);
  activity_ = ActivityLog::load(files.activity);
}

AppModel::AppModel(asio::any_io_executor mainThread, ApplicationAssembler assemble, QObject* parent)
    : AppModel(std::move(mainThread), assemble, false, parent) {
  // Must come before the settings notice below: load() assigns loadErrors_ as a whole and would
  // wipe out a notice already added.
  load();
  // A settings file that couldn't be read was kept aside: the person hears of it once.
  try {
    if (auto notice = services_.defaults->takeSetAsideNotice()) loadErrors_.push_back(std::move(*notice));
  } catch (const BrindletError& error) {
    loadErrors_.push_back(error.description());
  }

  // When an agent was last heard: every value must be a number of seconds since 1970.
  if (auto heard = services_.defaults->value(AgentActivity::lastHeardKey); heard && heard->isDict()) {
    std::map<std::string, Timestamp> lastHeard;
    bool readable = true;
    for (const auto& [agent, seconds] : *heard->dictPayload()) {
      const double* number = seconds.numberPayload();
      if (number == nullptr) {
        readable = false;
        break;
      }
      lastHeard[agent] = Timestamp(std::chrono::duration_cast<Timestamp::duration>(
          std::chrono::duration<double>(*number)));
    }
    // One value that isn't a number discards the whole table, the entries already converted too,
    // and agents_ keeps its initial state.
    if (readable) agents_ = AgentActivity(std::move(lastHeard));
  }
  usage_ = usageStore_->load();
  sync(macros_);
  startPermissionTimer();
  spawn(startUp(QPointer<AppModel>(this), main_, services_));
}

AppModel::~AppModel() = default;

ApplicationCallbacks AppModel::callbacks() {
  QPointer<AppModel> self(this);
  return ApplicationCallbacks{
      .monitorEvent = onMain<TriggerEvent>(main_, self, [](AppModel& model, TriggerEvent event) {
        model.route(std::move(event));
      }),
      .pluginEvent = onMain<TriggerEvent>(main_, self, [](AppModel& model, TriggerEvent event) {
        // Order matters: noteAgent has to read the event before handle takes it by move.
        model.noteAgent(event);
        model.handle(std::move(event));
      }),
      .pluginsChanged = onMain<std::vector<PluginHost::Installed>, std::vector<std::string>>(
          main_, self,
          [](AppModel& model, std::vector<PluginHost::Installed> plugins, std::vector<std::string> problems) {
            model.installedPlugins(std::move(plugins), std::move(problems));
          }),
      .paymentEvent = onMain<TriggerEvent>(main_, self, [](AppModel& model, TriggerEvent event) {
        model.handle(std::move(event));
      }),
      .hotkeyPressed = onMain<Uuid, Hotkey>(main_, self, [](AppModel& model, Uuid id, Hotkey hotkey) {
        model.hotkeyPressed(id, hotkey);
      }),
      .monitorProblem = onMain<std::string>(main_, self, [](AppModel& model, std::string text) {
        model.addLoadError(std::move(text));
      }),
  };
}

// Returns without waiting for the work to finish. The coroutine outlives the caller's scope, so
// whatever it uses must be passed by value or held by a shared or guarded pointer.
void AppModel::spawn(asio::awaitable<void> work) {
  asio::co_spawn(main_, std::move(work), [](std::exception_ptr error) {
    // A task's failure ends that task; the application goes on.
    (void)error;
  });
}

void AppModel::load() {
  // Tells a first start from a list the person has emptied: a store that exists but holds no
  // macros stays empty, and only a missing one is seeded with the three samples.
  const bool existed = store_->exists();
  MacroStore::Loaded loaded = store_->loadAll();
  savedOrder_ = MacroOrder::load(services_.files.order);
  // Has to run before the list is moved away below. emplace keeps the first macro if two share an
  // id. Seeded samples are not entered in saved_, as they didn't come from the store.
  for (const Macro& macro : loaded.macros) saved_.emplace(macro.id, macro);
  if (existed) {
    macros_ = MacroOrder::arranged(std::move(loaded.macros), savedOrder_);
  } else {
    macros_ = {MacroTemplate::failureAlert().build(), Samples::hello(), Samples::diskSpace()};
  }
  loadErrors_ = std::move(loaded.errors);
  if (!macros_.empty()) selection_ = SidebarItem{SidebarItem::Kind::macro, macros_.front().id};
}

void AppModel::setMacros(std::vector<Macro> macros) {
  // Called while macros_ still holds the old list and before the new one is moved, so both sides
  // of the change are available.
  noteChange(macros);
  macros_ = std::move(macros);
  Q_EMIT macrosChanged();
  if (!isPreview_) syncSoon_.start();
}

void AppModel::setSelection(std::optional<SidebarItem> selection) {
  publish(selection_, std::move(selection), &AppModel::selectionChanged);
}

void AppModel::setPaused(bool paused) {
  isPaused_ = paused;
  Q_EMIT isPausedChanged();
  // The lambda captures nothing on purpose: its closure is destroyed at the end of this statement,
  // while parameters are kept in the coroutine's frame. The shared pointer among them keeps the
  // engine alive until the call completes. The other small coroutines here follow the same
  // pattern.
  spawn([](std::shared_ptr<Engine> engine, bool paused) -> asio::awaitable<void> {
    co_await engine->setPaused(paused);
  }(services_.engine.engine, paused));
}

void AppModel::setQuickRunHotkeyVersion(int version) {
  quickRunHotkeyVersion_ = version;
  Q_EMIT quickRunHotkeyVersionChanged();
  // A zero delay runs the synchronisation from the event loop, after this setter has returned.
  // With this object as its context, the call is dropped if the object is destroyed first.
  if (!isPreview_) QTimer::singleShot(0, this, [this] { sync(macros_); });
}

void AppModel::addLoadError(std::string text) {
  loadErrors_.push_back(std::move(text));
  Q_EMIT loadErrorsChanged();
}

// A system event: the app brought to the front also attends to its waiting agents' sessions.
void AppModel::route(TriggerEvent event) {
  const Value::Dict& payload = event.payload();
  const auto kind = payload.find("event");
  const auto app = payload.find("bundleID");
  // The end check on kind must precede its dereference. A payload without an app, or with another
  // kind of event, skips this block but still goes to the engine below.
  if (event.type() == "app" && kind != payload.end() && kind->second.stringValue() == "activated" &&
      app != payload.end()) {
    agents_.attended(app->second.stringValue());
    Q_EMIT agentsChanged();
  }
  handle(std::move(event));
}

void AppModel::handle(TriggerEvent event) {
  spawn([](std::shared_ptr<Engine> engine, TriggerEvent event) -> asio::awaitable<void> {
    co_await engine->handle(std::move(event));
  }(services_.engine.engine, std::move(event)));
}

void AppModel::hotkeyPressed(const Uuid& id, const Hotkey& hotkey) {
  // The Quick Run shortcut arrives by the same callback as the macros' shortcuts, so its id is
  // picked out first; otherwise it would go to the engine as a trigger of that id.
  if (id == QuickRun::id()) return toggleQuickRun();
  handle(TriggerEvent("hotkey", {{"triggerID", Value(id.string())}, {"key", Value(hotkey.display)}}, services_.now()));
}

void AppModel::stopTimer(const std::string& name) {
  // The name is copied into the coroutine's parameter because the caller's string may be gone once
  // the coroutine suspends.
  spawn([](std::shared_ptr<TimerCenter> timers, std::string name) -> asio::awaitable<void> {
    co_await timers->stop(std::move(name));
  }(services_.engine.timers, name));
}

void AppModel::setGlobal(const std::string& name, Value value) {
  spawn([](std::shared_ptr<GlobalStore> globals, std::string name, Value value) -> asio::awaitable<void> {
    co_await globals->set(std::move(name), std::move(value));
  }(services_.engine.globals, name, std::move(value)));
}

void AppModel::removeGlobal(const std::string& name) {
  spawn([](std::shared_ptr<GlobalStore> globals, std::string name) -> asio::awaitable<void> {
    co_await globals->remove(std::move(name));
  }(services_.engine.globals, name));
}

int AppModel::paymentProblemCount() const {
  // Counts entries of the status map, not accounts, so an account without a status adds nothing.
  return static_cast<int>(std::count_if(paymentStatus_.begin(), paymentStatus_.end(),
                                        [](const auto& entry) { return entry.second.needsAttention; }));
}

void AppModel::installedPlugins(std::vector<PluginHost::Installed> plugins,
                                std::vector<std::string> problems) {
  // Starts from a fresh base registry each time, not from registry_, so what a removed plugin had
  // added disappears.
  Registry registry = services_.registry();
  for (const auto& plugin : plugins) addPlugin(registry, plugin.manifest, services_.plugins->transport());
  registry_ = registry;
  plugins_ = std::move(plugins);
  pluginProblems_ = std::move(problems);
  // Signals go out only after all three fields are set, so a slot that reads more than its own
  // field sees one consistent state.
  Q_EMIT registryChanged();
  Q_EMIT pluginsChanged();
  Q_EMIT pluginProblemsChanged();
  spawn([](std::shared_ptr<Engine> engine, Registry registry) -> asio::awaitable<void> {
    co_await engine->setRegistry(std::move(registry));
  }(services_.engine.engine, std::move(registry)));
}

void AppModel::open(const std::vector<std::string>& uris) { external_.open(uris); }

void AppModel::prepareToQuit() {
  // An active timer means a change is still waiting. Stopping it first keeps the same work from
  // being run again by its timeout.
  if (syncSoon_.isActive()) {
    syncSoon_.stop();
    sync(macros_);
  }
  if (activitySaveSoon_.isActive()) {
    activitySaveSoon_.stop();
    saveActivity();
  }
}

// Static and guarded by a QPointer because the object can be destroyed while this coroutine is
// suspended: self must be tested again after each co_await before use. The services are held by
// value, so they stay usable without the object.
asio::awaitable<void> AppModel::startUp(QPointer<AppModel> self, asio::any_io_executor main,
                                        ApplicationServices services) {
  // (Every callback and argument is named before it is awaited: g++ 12 destroys temporaries of
  // a co_await expression twice.)
  auto engine = services.engine.engine;
  auto record = onMain<RunRecord>(main, self, [](AppModel& model, RunRecord run) { model.record(run); });
  Engine::RunObserver observer = [record](const RunRecord& run) { record(run); };
  co_await engine->setRunObserver(std::move(observer));

  auto publishGlobals = onMain<Value::Dict>(main, self, [](AppModel& model, Value::Dict values) {
    model.globals_ = std::move(values);
    Q_EMIT model.globalsChanged();
  });
  GlobalStore::Listener globalsListener = [publishGlobals](const Value::Dict& values) { publishGlobals(values); };
  // The listener is installed before the current values are read; in the opposite order, a change
  // between the two steps would go unnoticed. Timers and payments below are handled the same way.
  co_await services.engine.globals->setOnChange(std::move(globalsListener));
  Value::Dict globals = co_await services.engine.globals->all();
  if (self) {
    self->globals_ = std::move(globals);
    Q_EMIT self->globalsChanged();
  }

  std::vector<Macro> macros = self ? self->macros_ : std::vector<Macro>{};
  co_await engine->setMacros(std::move(macros));
  if (self) co_await services.plugins->start();
  if (self) {
    // The handler is stored and called later, so it tests self again when it runs; the test around
    // this block covers only the installation.
    self->external_.setHandler([self, plugins = services.plugins](PluginEventMessage message) {
      if (self) self->spawn(receive(plugins, std::move(message)));
    });
  }
  // Files opened before now, then the proposals still waiting for a decision.
  if (self) {
    self->external_.setImportHandler([self](std::filesystem::path file) {
      if (self) self->offerImport(file);
    });
  }
  if (self) {
    for (const std::filesystem::path& file : self->proposals_->waiting()) {
      if (self) self->offerImport(file);
    }
  }
  if (self) self->listenForAgentRuns();
  if (self) {
    self->external_.setRunHandler([self, engine](PluginProtocol::RunRequest request) {
      if (self) self->spawn(runFromLink(engine, std::move(request)));
    });
  }
  if (services.setOnRunMacro) {
    // Captures the engine, not the object, so a click can start its run without the object.
    // co_spawn brings the run to the main executor whichever thread calls, and detached ignores
    // its outcome.
    services.setOnRunMacro([main, engine](Uuid id) {
      asio::co_spawn(main, runFromNotification(engine, id), asio::detached);
    });
  }
  if (self) {
    // A copy, since registry_ remains the one the windows read. This hands the engine a registry
    // even if installedPlugins hasn't run yet.
    Registry registry = self->registry_;
    co_await engine->setRegistry(std::move(registry));
  }

  auto publishTimers = onMain<std::vector<RunningTimer>>(
      main, self, [](AppModel& model, std::vector<RunningTimer> timers) { model.showTimers(std::move(timers)); });
  TimerCenter::ChangeCallback timersListener = [publishTimers](const std::vector<RunningTimer>& timers) {
    publishTimers(timers);
  };
  co_await services.engine.timers->setOnChange(std::move(timersListener));
  std::vector<RunningTimer> running = co_await services.engine.timers->all();
  if (self) self->showTimers(std::move(running));

  if (services.payments) {
    auto publishPayments = onMain<std::vector<PaymentAccount>, PaymentsMonitor::Statuses>(
        main, self, [](AppModel& model, std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status) {
          model.showPayments(std::move(accounts), std::move(status));
        });
    PaymentsMonitor::ChangeCallback paymentsListener =
        [publishPayments](const std::vector<PaymentAccount>& accounts, const PaymentsMonitor::Statuses& status) {
          publishPayments(accounts, status);
        };
    co_await services.payments->setOnChange(std::move(paymentsListener));
    auto accounts = co_await services.payments->accounts();
    auto status = co_await services.payments->status();
    if (self) self->showPayments(std::move(accounts), std::move(status));
  }

  // Event sources come last: by now the engine has its observer, macros and registry. Started
  // earlier, they could deliver events that find no macro to run.
  co_await engine->connectTimers();
  if (services.monitors) services.monitors->start();
  // Stamped here, so its time is the end of the start-up work, not the launch.
  TriggerEvent startup("startup", {}, services.now());
  co_await engine->handle(std::move(startup));
}

asio::awaitable<void> AppModel::receive(std::shared_ptr<PluginHost> plugins, PluginEventMessage message) {
  co_await plugins->receive(std::move(message));
}

asio::awaitable<void> AppModel::runFromNotification(std::shared_ptr<Engine> engine, Uuid macroID) {
  RunOptions options;
  options.startedBy = "Notification clicked";
  co_await engine->runManually(macroID, {}, std::move(options));
}

asio::awaitable<void> AppModel::runFromLink(std::shared_ptr<Engine> engine, PluginProtocol::RunRequest request) {
  co_await engine->runFromLink(request.macroID, std::move(request.inputs));
}

void AppModel::showPayments(std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status) {
  paymentAccounts_ = std::move(accounts);
  paymentStatus_ = std::move(status);
  // Both fields are replaced before either signal, so a slot never pairs new accounts with old
  // statuses.
  Q_EMIT paymentAccountsChanged();
  Q_EMIT paymentStatusChanged();
}

}  // namespace brindlet
