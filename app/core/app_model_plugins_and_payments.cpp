// Plugins and payment accounts: the installed plugins join the catalogue of the editor and the
// engine; the payment accounts and their health are published; and which macros use either.
#include <algorithm>

#include "core/app_model.h"
#include "logic/step_list.h"
#include "plugins/plugin_catalogue.h"

namespace brindlet {

int AppModel::paymentProblemCount() const {
  return static_cast<int>(std::count_if(paymentStatus_.begin(), paymentStatus_.end(),
                                        [](const auto& entry) { return entry.second.needsAttention; }));
}

void AppModel::installedPlugins(std::vector<PluginHost::Installed> plugins,
                                std::vector<std::string> problems) {
  Registry registry = services_.registry();
  for (const auto& plugin : plugins) addPlugin(registry, plugin.manifest, services_.plugins->transport());
  registry_ = registry;
  plugins_ = std::move(plugins);
  pluginProblems_ = std::move(problems);
  Q_EMIT registryChanged();
  Q_EMIT pluginsChanged();
  Q_EMIT pluginProblemsChanged();
  spawn("hand the catalogue to the engine", [](std::shared_ptr<Engine> engine, Registry registry) -> asio::awaitable<void> {
    co_await engine->setRegistry(std::move(registry));
  }(services_.engine.engine, std::move(registry)));
}

void AppModel::showPayments(std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status) {
  paymentAccounts_ = std::move(accounts);
  paymentStatus_ = std::move(status);
  Q_EMIT paymentAccountsChanged();
  Q_EMIT paymentStatusChanged();
}

std::vector<Macro> AppModel::macrosUsing(std::string_view pluginID) const {
  const std::string prefix = "plugin:" + std::string(pluginID) + ".";
  std::vector<Macro> using_;
  for (const Macro& macro : macros_) {
    const bool trigger = std::any_of(macro.triggers.begin(), macro.triggers.end(),
                                     [&](const TriggerConfig& t) { return t.type.starts_with(prefix); });
    const auto steps = StepList::flattened(macro.actions);
    const bool step = std::any_of(steps.begin(), steps.end(), [&](const Step& s) { return s.type.starts_with(prefix); });
    if (trigger || step) using_.push_back(macro);
  }
  return using_;
}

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
