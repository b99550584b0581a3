#include "core/application/app_model_kept.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <asio/post.hpp>
#include <exception>
#include <utility>

#include "async/latest_only.h"
#include "base/brindlet_error.h"
#include "core/detached_task.h"
#include "templates/samples.h"
#include "model/macro_order.h"
#include "stores/json_file.h"

namespace brindlet {

namespace {

// A callback for a service: runs `work` on the main thread while the object lives.
template <class... Args, class Work>
std::function<void(Args...)> onMain(asio::any_io_executor main, QPointer<AppModel> self, Work work) {
  return [main, self, work](Args... args) {
    asio::post(main, [self, work, ... args = std::decay_t<Args>(std::move(args))]() mutable {
      if (AppModel* model = self.data()) work(*model, std::move(args)...);
    });
  };
}

}  // namespace

AppModel::Kept::Kept(AppModel& model)
    : runFeed([&model](const RunBatch& batch) {
        Q_EMIT model.runsChanged();
        Q_EMIT model.runsRecorded(batch);
      }) {}

AppModel::AppModel(asio::any_io_executor mainThread, const ApplicationAssembler& assemble, bool isPreview,
                   QObject* parent)
    : QObject(parent),
      main_(std::move(mainThread)),
      isPreview_(isPreview),
      services_(assemble(Kept::callbacks(*this))),
      editor_([this] { return services_.now(); }),
      stepper_(main_, services_.engine.engine, editor_),
      session_(main_, services_.engine.engine),
      permissions_(main_, services_.permissions, macros_, registry_),
      offers_(main_, services_, isPreview_, editor_,
              Offers::Owner{.macros = macros_,
                            .registry = registry_,
                            .add = [this](Macro macro) { return add(std::move(macro)); },
                            .replace = [this](const Uuid& id, const Macro& accepted) { replace(id, accepted); },
                            .saveNow = [this] { sync(true); }}),
      plugins_(main_, services_.plugins, macros_),
      payments_(main_, services_.payments, services_.now, macros_),
      agents_(main_, services_, isPreview_, macros_),
      globals_(main_, services_.engine.globals),
      timers_(main_, services_.engine.timers, services_.now),
      lookups_(main_, services_),
      shortcuts_(services_),
      questions_(services_, isPreview_, macros_, registry_,
                 [this](std::string text) { session_.addLoadError(std::move(text)); }),
      kept_(std::make_unique<Kept>(*this)) {
  kept_->saveOutcomes = SaveOutcomes::create(main_, [self = QPointer<AppModel>(this)](std::vector<SaveOutcome> outcomes) {
    if (self) self->kept_->applySaveOutcomes(*self, std::move(outcomes));
  });
  kept_->syncSoon.setSingleShot(true);
  kept_->syncSoon.setInterval(250);
  connect(&kept_->syncSoon, &QTimer::timeout, this, [this] { sync(); });
  kept_->activitySaveSoon.setSingleShot(true);
  kept_->activitySaveSoon.setInterval(1000);
  connect(&kept_->activitySaveSoon, &QTimer::timeout, this, &AppModel::saveActivity);
  kept_->usageSaveSoon.setSingleShot(true);
  kept_->usageSaveSoon.setInterval(1000);
  connect(&kept_->usageSaveSoon, &QTimer::timeout, this, &AppModel::saveUsage);

  triggers_->connect(services_.engine.engine, services_.executor, services_.now);
  // A permission granted starts the watchers that waited for it.
  connect(&permissions_, &PermissionState::granted, this, [this] {
    if (services_.monitors) services_.monitors->configure(kept_->lastNeeds);
  });
  connect(this, &AppModel::macrosChanged, &permissions_, &PermissionState::neededChanged);
  connect(this, &AppModel::macroListChanged, &questions_, &MacroQuestions::listChanged);
  connect(this, &AppModel::macroListChanged, &permissions_, &PermissionState::listChanged);
  // A new Quick Run shortcut is registered with the macros' next pass.
  connect(&shortcuts_, &Shortcuts::quickRunVersionChanged, this, [this] {
    if (!isPreview_) QTimer::singleShot(0, this, [this] { sync(); });
  });
  connect(&offers_, &Offers::problem, this, [this](const std::string& text) { session_.addLoadError(text); });
  connect(&offers_, &Offers::shown, this, &AppModel::showEditor);
  const ApplicationStores& stores = services_.stores;
  // A change made on this thread is told at once, one made on another thread here after it;
  // the destructor takes the listener off.
  stores.defaults->setOnChange([this](const std::string& key) {
    QMetaObject::invokeMethod(this, [this, key] { Q_EMIT defaultChanged(key); });
  });
  session_.setShowOnboarding(!stores.defaults->boolValue("hasOnboarded"));
  registry_ = services_.registry();
  // A preview writes nothing, so it only reads: a file it can't read stays where it is.
  kept_->activity = isPreview_ ? ActivityLog::load(stores.activity.path) : ActivityLog::load(stores.activity);
  versions_ = std::make_unique<MacroVersions>(main_, services_.engine.saver, stores.history);
  connect(&editor_, &EditorState::selectionChanged, this, [this] {
    const std::optional<SidebarItem>& selected = editor_.selection();
    versions_->show(selected && selected->kind == SidebarItem::Kind::macro ? std::optional(selected->macro)
                                                                           : std::nullopt);
  });
}

AppModel::AppModel(asio::any_io_executor mainThread, ApplicationAssembler assemble, QObject* parent)
    : AppModel(std::move(mainThread), assemble, false, parent) {
  load();
  // A settings file that couldn't be read was kept aside: the person hears of it once.
  try {
    if (auto notice = services_.stores.defaults->takeSetAsideNotice()) session_.addLoadError(std::move(*notice));
  } catch (const BrindletError& error) {
    session_.addLoadError(error.description());
  }

  agents_.readLastHeard();
  usage_ = services_.stores.usage->load();
  // The recent runs start with those the activity log kept, so what the windows say of a
  // macro's past runs agrees with its run counts after a restart.
  runs_ = kept_->activity.records();
  sync(true);
  permissions_.start();
  spawn("start the application", Kept::startUp(QPointer<AppModel>(this), main_, services_));
}

AppModel::~AppModel() { services_.stores.defaults->setOnChange({}); }

namespace {

bool isAppActivation(const TriggerEvent& event) {
  const Value::Dict& payload = event.payload();
  const auto kind = payload.find("event");
  return event.type() == "app" && kind != payload.end() && kind->second.stringValue() == "activated" &&
         payload.contains("bundleID");
}

}  // namespace

// Trigger events go to the engine on the thread that raised them; what the windows show of
// them follows on the main thread.
ApplicationCallbacks AppModel::Kept::callbacks(AppModel& owner) {
  QPointer<AppModel> self(&owner);
  std::shared_ptr<TriggerRoute> route = owner.triggers_;
  auto attend = onMain<TriggerEvent>(owner.main_, self, [](AppModel& model, TriggerEvent event) {
    model.agents_.appActivated(event);
  });
  auto noteAgent = onMain<TriggerEvent>(owner.main_, self, [](AppModel& model, TriggerEvent event) {
    model.agents_.note(event);
  });
  auto quickRun = onMain<>(owner.main_, self, [](AppModel& model) { model.shortcuts_.toggleQuickRun(); });
  return ApplicationCallbacks{
      .monitorEvent =
          [route, attend](TriggerEvent event) {
            if (isAppActivation(event)) attend(event);
            route->handle(std::move(event));
          },
      .pluginEvent =
          [route, noteAgent](TriggerEvent event) {
            noteAgent(event);
            route->handle(std::move(event));
          },
      // A burst of announcements while this thread is busy rebuilds the catalogue once, from
      // the last list.
      .pluginsChanged = latestOnly<std::vector<PluginHost::Installed>, std::vector<std::string>>(
          owner.main_,
          [self](std::vector<PluginHost::Installed> plugins, std::vector<std::string> problems) {
            if (AppModel* model = self.data()) Kept::installedPlugins(*model, std::move(plugins), std::move(problems));
          }),
      .paymentEvent = [route](TriggerEvent event) { route->handle(std::move(event)); },
      .hotkeyPressed = [route, quickRun](Uuid id, Hotkey hotkey) { Shortcuts::pressed(id, hotkey, *route, quickRun); },
      .monitorProblem = onMain<std::string>(owner.main_, self, [](AppModel& model, std::string text) {
        model.session_.addLoadError(std::move(text));
      }),
      .storeProblem = onMain<std::string>(owner.main_, self, [](AppModel& model, std::string text) {
        model.session_.addLoadError(std::move(text));
      }),
  };
}

void AppModel::spawn(std::string what, asio::awaitable<void> work) {
  startDetached(main_, std::move(what), std::move(work));
}

void AppModel::load() {
  MacroStore& store = *services_.stores.macros;
  const bool existed = store.exists();
  MacroStore::Loaded loaded = store.loadAll();
  const SavedFile& order = services_.stores.order;
  kept_->savedOrder = JsonFile::load(order, "the order of its macros", MacroOrder::decode).value_or(std::vector<Uuid>{});
  for (const Macro& macro : loaded.macros) kept_->saved.emplace(macro.id, std::make_shared<const Macro>(macro));
  if (existed) {
    macros_ = MacroOrder::arranged(std::move(loaded.macros), kept_->savedOrder);
  } else {
    macros_ = {MacroTemplate::failureAlert().build(), Samples::hello(), Samples::diskSpace()};
  }
  session_.addLoadErrors(std::move(loaded.errors), true);
  if (!macros_.empty()) editor_.setSelection(SidebarItem{SidebarItem::Kind::macro, macros_.front().id});
}

void AppModel::setMacros(std::vector<Macro> macros) {
  const MacroListDiff diff = MacroListDiff::between(macros_, macros);
  noteChange(macros, diff);
  macros_ = std::move(macros);
  for (const auto* ids : {&diff.inserted, &diff.removed, &diff.changed}) kept_->unsynced.insert(ids->begin(), ids->end());
  for (const Uuid& id : diff.changed) kept_->changedAt.insert_or_assign(id, services_.now());
  for (const Uuid& id : diff.removed) kept_->changedAt.erase(id);
  publish(diff);
}

void AppModel::setMacro(Macro macro) {
  const auto found = Kept::find(macros_, macro.id);
  if (found == macros_.cend() || *found == macro) return;
  Macro& current = macros_[static_cast<std::size_t>(found - macros_.cbegin())];
  noteEdit(current, macro);
  current = std::move(macro);
  kept_->unsynced.insert(current.id);
  kept_->changedAt.insert_or_assign(current.id, services_.now());
  publish(MacroListDiff{.inserted = {}, .removed = {}, .moved = {}, .changed = {current.id}});
}

void AppModel::publish(const MacroListDiff& diff) {
  if (!diff.empty()) Q_EMIT macroListChanged(diff);
  Q_EMIT macrosChanged();
  if (!isPreview_) kept_->syncSoon.start();
}

std::vector<Macro>::const_iterator AppModel::Kept::find(const std::vector<Macro>& macros, const Uuid& id) {
  return std::find_if(macros.begin(), macros.end(), [&](const Macro& macro) { return macro.id == id; });
}

void AppModel::open(const std::vector<std::string>& uris) { kept_->external.open(uris); }

void AppModel::runRequested(std::string object) { agents_.runRequested(std::move(object)); }

void AppModel::prepareToQuit() {
  // What the services handed over before the quit (the records of runs that just ended) may
  // still wait in the queue, which the ended event loop no longer delivers: take it in first.
  QCoreApplication::sendPostedEvents();
  if (kept_->syncSoon.isActive()) {
    kept_->syncSoon.stop();
    sync();
  }
  if (kept_->activitySaveSoon.isActive()) saveActivity();
  if (kept_->usageSaveSoon.isActive()) saveUsage();
  if (!isPreview_) globals_.writeNow();
  services_.engine.saver->flush();
}

namespace {

asio::awaitable<void> passOn(std::shared_ptr<PluginHost> plugins, PluginEventMessage message) {
  co_await plugins->receive(std::move(message));
}

asio::awaitable<void> runFromNotification(std::shared_ptr<Engine> engine, Uuid macroID) {
  RunOptions options;
  options.startedBy = "Notification clicked";
  Value::Dict noInputs;
  co_await engine->runManually(macroID, std::move(noInputs), std::move(options));
}

asio::awaitable<void> runFromLink(std::shared_ptr<Engine> engine, PluginProtocol::RunRequest request) {
  co_await engine->runFromLink(request.macroID, std::move(request.inputs));
}

}  // namespace

asio::awaitable<void> AppModel::Kept::startUp(QPointer<AppModel> self, asio::any_io_executor main,
                                              ApplicationServices services) {
  // (Every callback and argument is named before it is awaited: g++ 12 destroys temporaries of
  // a co_await expression twice.)
  auto engine = services.engine.engine;
  auto record = onMain<RunRecord>(main, self, [](AppModel& model, RunRecord run) { model.record(run); });
  Engine::RunObserver observer = [record](const RunRecord& run) { record(run); };
  co_await engine->setRunObserver(std::move(observer));

  auto publishGlobals = onMain<Value::Dict>(main, self, [](AppModel& model, Value::Dict values) {
    model.globals_.show(std::move(values));
  });
  GlobalStore::Listener globalsListener = [publishGlobals](const Value::Dict& values) { publishGlobals(values); };
  co_await services.engine.globals->setOnChange(std::move(globalsListener));
  Value::Dict globals = co_await services.engine.globals->all();
  if (self) {
    self->globals_.show(std::move(globals));
  }

  std::vector<MacroRef> macros = self ? self->kept_->sharedWithSaved(self->macros_) : std::vector<MacroRef>{};
  co_await engine->setMacros(std::move(macros));
  if (self) co_await services.plugins->start();
  if (self) {
    self->kept_->external.setHandler([self, plugins = services.plugins](PluginEventMessage message) {
      if (self) self->spawn("pass on a plugin's event", passOn(plugins, std::move(message)));
    });
  }
  // Files opened before now, then the proposals still waiting for a decision.
  if (self) {
    self->kept_->external.setImportHandler([self](std::filesystem::path file) {
      if (self) self->offers_.offerImport(file);
    });
  }
  if (self) {
    for (const std::filesystem::path& file : self->services_.stores.proposals->waiting()) {
      if (self) self->offers_.offerImport(file);
    }
  }
  if (self) self->agents_.listenForRuns();
  if (self) {
    self->kept_->external.setRunHandler([self, engine](PluginProtocol::RunRequest request) {
      if (self) self->spawn("run the macro a link asked for", runFromLink(engine, std::move(request)));
    });
  }
  if (services.setOnRunMacro) {
    services.setOnRunMacro([main, engine](Uuid id) {
      startDetached(main, "run the macro of a notification", runFromNotification(engine, id));
    });
  }
  if (self) {
    Registry registry = self->registry_;
    co_await engine->setRegistry(std::move(registry));
  }

  auto publishTimers = onMain<std::vector<RunningTimer>>(
      main, self, [](AppModel& model, std::vector<RunningTimer> timers) { model.timers_.show(std::move(timers)); });
  TimerCenter::ChangeCallback timersListener = [publishTimers](const std::vector<RunningTimer>& timers) {
    publishTimers(timers);
  };
  co_await services.engine.timers->setOnChange(std::move(timersListener));
  std::vector<RunningTimer> running = co_await services.engine.timers->all();
  if (self) self->timers_.show(std::move(running));

  if (services.payments) {
    auto publishPayments = onMain<std::vector<PaymentAccount>, PaymentsMonitor::Statuses>(
        main, self, [](AppModel& model, std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status) {
          model.payments_.show(std::move(accounts), std::move(status));
        });
    PaymentsMonitor::ChangeCallback paymentsListener =
        [publishPayments](const std::vector<PaymentAccount>& accounts, const PaymentsMonitor::Statuses& status) {
          publishPayments(accounts, status);
        };
    co_await services.payments->setOnChange(std::move(paymentsListener));
    auto accounts = co_await services.payments->accounts();
    auto status = co_await services.payments->status();
    if (self) self->payments_.show(std::move(accounts), std::move(status));
  }

  co_await engine->connectTimers();
  if (services.monitors) services.monitors->start();
  TriggerEvent startup("startup", {}, services.now());
  co_await engine->handle(std::move(startup));
}

}  // namespace brindlet
