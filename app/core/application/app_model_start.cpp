// What the application does once its macros are loaded and synchronised: the services'
// callbacks, and the start-up task that starts the engine, the plugins, the stores' listeners
// and the monitors and hands on what waited for them.
#include <QPointer>

#include <asio/post.hpp>

#include "async/latest_only.h"
#include "core/application/app_model.h"
#include "core/detached_task.h"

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

bool isAppActivation(const TriggerEvent& event) {
  const Value::Dict& payload = event.payload();
  const auto kind = payload.find("event");
  return event.type() == "app" && kind != payload.end() && kind->second.stringValue() == "activated" &&
         payload.contains("bundleID");
}

}  // namespace

// Trigger events go to the engine on the thread that raised them; what the windows show of
// them follows on the main thread.
ApplicationCallbacks AppModel::callbacks(AppModel& owner) {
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
            if (AppModel* model = self.data()) model->installedPlugins(std::move(plugins), std::move(problems));
          }),
      .paymentEvent = [route](TriggerEvent event) { route->handle(std::move(event)); },
      .hotkeyPressed = [route, quickRun](Uuid id, Hotkey hotkey) { Shortcuts::pressed(id, hotkey, *route, quickRun); },
      .monitorProblem = onMain<std::string>(owner.main_, self, [](AppModel& model, std::string text) {
        model.session_.addLoadError(std::move(text));
      }),
      // The stores tell a failed save once for each run of failures, so each telling is news.
      .storeProblem = onMain<std::string>(owner.main_, self, [](AppModel& model, std::string text) {
        model.session_.addRenewedLoadError(std::move(text));
      }),
  };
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

// The sentences the first synchronisation's work gives (the shortcuts refused or unavailable, a
// watcher that can't watch) are posted to this thread as they are found: the monitors' strand
// has handed on theirs once it has come round, and what was posted here before comes first.
asio::awaitable<void> AppModel::gatherStartUp(QPointer<AppModel> self, std::shared_ptr<SystemMonitors> monitors) {
  if (monitors) {
    auto settled = monitors->settled();
    co_await std::move(settled);
  }
  if (self) self->session_.setStartUpGathered();
}

asio::awaitable<void> AppModel::startUp(QPointer<AppModel> self, asio::any_io_executor main,
                                              ApplicationServices services) {
  // (Every callback and argument is named before it is awaited: g++ 12 destroys temporaries of
  // a co_await expression twice.)
  auto engine = services.engine.engine;
  auto record = onMain<RunRecord>(main, self, [](AppModel& model, RunRecord run) { model.record(run); });
  Engine::RunObserver observer = [record](const RunRecord& run) { record(run); };
  co_await engine->setRunObserver(std::move(observer));

  // Each change brings every value: a run setting globals faster than this thread shows them
  // has the last of them shown, instead of filling its queue.
  auto publishGlobals = latestOnly<Value::Dict>(main, [self](Value::Dict values) {
    if (AppModel* model = self.data()) model->globals_.show(std::move(values));
  });
  GlobalStore::Listener globalsListener = [publishGlobals](const Value::Dict& values) { publishGlobals(values); };
  co_await services.engine.globals->setOnChange(std::move(globalsListener));
  Value::Dict globals = co_await services.engine.globals->all();
  if (self) {
    self->globals_.show(std::move(globals));
  }

  std::vector<MacroRef> macros = self ? self->ledger_.sharedWithSaved(self->macros_) : std::vector<MacroRef>{};
  co_await engine->setMacros(std::move(macros));
  if (self) co_await services.plugins->start();
  if (self) {
    self->external_.setHandler([self, plugins = services.plugins](PluginEventMessage message) {
      if (self) self->spawn("pass on a plugin's event", passOn(plugins, std::move(message)));
    });
  }
  // Files opened before now, then the proposals still waiting for a decision.
  if (self) {
    self->external_.setImportHandler([self](std::filesystem::path file) {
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
    self->external_.setRunHandler([self, engine](PluginProtocol::RunRequest request) {
      if (self) self->spawn("run the macro a link asked for", runFromLink(engine, std::move(request)));
    });
  }
  if (services.setOnRunMacro) {
    // The notifier is among the services the engine's actions hold: it holds the engine weakly.
    services.setOnRunMacro([main, weakEngine = std::weak_ptr<Engine>(engine)](Uuid id) {
      if (std::shared_ptr<Engine> running = weakEngine.lock()) {
        startDetached(main, "run the macro of a notification", runFromNotification(std::move(running), id));
      }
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
