// Plugins and payment accounts: the installed plugins join the catalogue of the editor and the
// engine; the payment accounts and their health are published; and which macros use either.
#include <algorithm>

#include <asio/post.hpp>

#include "core/app_model.h"
#include "logic/step_list.h"
#include "actions/installed_plugins.h"

namespace brindlet {

// paymentStatus_ is what showPayments last stored, so the count is as recent as that call. An
// empty map gives 0.
int AppModel::paymentProblemCount() const {
  return static_cast<int>(std::count_if(paymentStatus_.begin(), paymentStatus_.end(),
                                        [](const auto& entry) { return entry.second.needsAttention; }));
}

// Starts from a fresh services_.registry() instead of adding to registry_, so the entries of a
// plugin that is no longer in the list disappear. The plugin host must exist whenever the list
// isn't empty, because its transport goes with each plugin.
void AppModel::installedPlugins(std::vector<PluginHost::Installed> plugins,
                                std::vector<std::string> problems) {
  Registry registry = services_.registry();
  for (const auto& plugin : plugins) {
    SystemItems::addInstalledPlugin(registry, plugin, services_.plugins->transport());
  }
  // Copied here because the local registry is moved to the engine below. The three members are set
  // before the first signal, so a slot on any of these signals reads a matching catalogue, list
  // and problems.
  registry_ = registry;
  plugins_ = std::move(plugins);
  pluginProblems_ = std::move(problems);
  Q_EMIT registryChanged();
  Q_EMIT pluginsChanged();
  Q_EMIT pluginProblemsChanged();
  // The coroutine takes what it needs as parameters and captures nothing. Its frame keeps the
  // parameters, while the lambda object is gone at the end of this statement, before the work has
  // finished. The other coroutines here follow the same rule.
  spawn("hand the catalogue to the engine", [](std::shared_ptr<Engine> engine, Registry registry) -> asio::awaitable<void> {
    co_await engine->setRegistry(std::move(registry));
  }(services_.engine.engine, std::move(registry)));
}

// Both members are replaced before either signal, so a slot that reads accounts and statuses
// together doesn't meet a new list with old health.
void AppModel::showPayments(std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status) {
  paymentAccounts_ = std::move(accounts);
  paymentStatus_ = std::move(status);
  Q_EMIT paymentAccountsChanged();
  Q_EMIT paymentStatusChanged();
}

void AppModel::reloadPlugins() {
  if (!services_.plugins) return;
  spawn("read the plugins again", [](std::shared_ptr<PluginHost> plugins) -> asio::awaitable<void> {
    co_await plugins->reload();
  }(services_.plugins));
}

void AppModel::removePlugin(std::string id) {
  if (!services_.plugins) return;
  spawn("remove a plugin", [](std::shared_ptr<PluginHost> plugins, std::string id) -> asio::awaitable<void> {
    co_await plugins->remove(std::move(id));
  }(services_.plugins, std::move(id)));
}

// The answer comes back on the main executor. Without a plugin host, or when isRunning throws,
// nothing is posted and `answer` isn't called, so a caller mustn't depend on hearing back.
void AppModel::askIfRunning(PluginManifest manifest, std::function<void(std::optional<bool>)> answer) {
  if (!services_.plugins) return;
  spawn("ask whether a plugin's app runs",
        [](std::shared_ptr<PluginHost> plugins, PluginManifest manifest, asio::any_io_executor main,
           QPointer<AppModel> self, std::function<void(std::optional<bool>)> answer) -> asio::awaitable<void> {
          const std::optional<bool> running = co_await plugins->isRunning(std::move(manifest));
          asio::post(main, [self, answer = std::move(answer), running] {
            // The model may be destroyed while the question is under way, so the pointer is tested
            // when the posted handler runs. `answer` itself isn't tested and has to be callable.
            if (self) answer(running);
          });
        }(services_.plugins, std::move(manifest), main_, QPointer<AppModel>(this), std::move(answer)));
}

std::filesystem::path AppModel::pluginsFolder() const {
  return services_.plugins ? services_.plugins->places().directory : std::filesystem::path();
}

void AppModel::checkPayments() {
  if (!services_.payments) return;
  spawn("check the payment accounts", [](std::shared_ptr<PaymentsMonitor> payments) -> asio::awaitable<void> {
    co_await payments->checkNow();
  }(services_.payments));
}

void AppModel::renamePaymentAccount(std::string id, std::string label) {
  if (!services_.payments) return;
  spawn("rename a payment account",
        [](std::shared_ptr<PaymentsMonitor> payments, std::string id, std::string label) -> asio::awaitable<void> {
          co_await payments->rename(std::move(id), std::move(label));
        }(services_.payments, std::move(id), std::move(label)));
}

void AppModel::removePaymentAccount(std::string id) {
  if (!services_.payments) return;
  spawn("remove a payment account", [](std::shared_ptr<PaymentsMonitor> payments, std::string id) -> asio::awaitable<void> {
    co_await payments->remove(std::move(id));
  }(services_.payments, std::move(id)));
}

namespace {

// Awaits the monitor's answer and hands it to `done` on the main thread, while the object lives.
asio::awaitable<void> answerOnMain(asio::awaitable<void> work, asio::any_io_executor main, QPointer<AppModel> self,
                                   AppModel::PaymentOutcome done) {
  std::exception_ptr failure;
  try {
    co_await std::move(work);
  } catch (...) {
    // Keeping the exception lets success and failure share the one post below: `done` gets a null
    // pointer on success. Since the exception stops here, spawn sees the work end normally, and
    // `done` is the one place that learns of the failure.
    failure = std::current_exception();
  }
  asio::post(main, [self, done = std::move(done), failure] {
    if (self && done) done(failure);
  });
}

}  // namespace

// Without a payments monitor `done` isn't called at all. Otherwise it gets the outcome through
// answerOnMain, unless the model is gone by then.
void AppModel::addPaymentAccount(PaymentProvider provider, std::string label, std::string key, bool testMode,
                                 PaymentOutcome done) {
  if (!services_.payments) return;
  // Calling the lambda only builds the awaitable; add() runs once answerOnMain awaits it, inside
  // its try block. The time is read now, at the call, not when the work gets its turn.
  auto adding = [](std::shared_ptr<PaymentsMonitor> payments, PaymentProvider provider, std::string label,
                   std::string key, bool testMode, Timestamp now) -> asio::awaitable<void> {
    co_await payments->add(provider, std::move(label), std::move(key), testMode, now);
  }(services_.payments, provider, std::move(label), std::move(key), testMode, services_.now());
  spawn("connect a payment account", answerOnMain(std::move(adding), main_, QPointer<AppModel>(this), std::move(done)));
}

void AppModel::replacePaymentKey(std::string id, std::string key, bool testMode, PaymentOutcome done) {
  if (!services_.payments) return;
  auto replacing = [](std::shared_ptr<PaymentsMonitor> payments, std::string id, std::string key, bool testMode,
                      Timestamp now) -> asio::awaitable<void> {
    co_await payments->replaceKey(std::move(id), std::move(key), testMode, now);
  }(services_.payments, std::move(id), std::move(key), testMode, services_.now());
  spawn("replace a payment key", answerOnMain(std::move(replacing), main_, QPointer<AppModel>(this), std::move(done)));
}

std::vector<Macro> AppModel::macrosUsing(std::string_view pluginID) const {
  // The closing dot keeps one ID from matching a longer one: for "mail" the prefix is
  // "plugin:mail.", which "plugin:mailer.send" doesn't start with.
  const std::string prefix = "plugin:" + std::string(pluginID) + ".";
  std::vector<Macro> using_;
  for (const Macro& macro : macros_) {
    const bool trigger = std::any_of(macro.triggers.begin(), macro.triggers.end(),
                                     [&](const TriggerConfig& t) { return t.type.starts_with(prefix); });
    // The flattened list is searched rather than macro.actions itself, so a step inside another
    // step counts too.
    const auto steps = StepList::flattened(macro.actions);
    const bool step = std::any_of(steps.begin(), steps.end(), [&](const Step& s) { return s.type.starts_with(prefix); });
    if (trigger || step) using_.push_back(macro);
  }
  return using_;
}

// Looks at triggers alone, and includes switched-off macros. AppModel::sync is stricter when it
// decides on polling: there the macro must also be enabled.
std::vector<Macro> AppModel::macrosUsingPayments() const {
  std::vector<Macro> using_;
  for (const Macro& macro : macros_) {
    if (std::any_of(macro.triggers.begin(), macro.triggers.end(),
                    [](const TriggerConfig& trigger) { return trigger.type == "payment"; })) {
      using_.push_back(macro);
    }
  }
  return using_;
}

}  // namespace brindlet
