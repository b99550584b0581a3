// The preview form of the application object: sample macros, plugins and payment accounts for
// drawing the windows, with nothing saved, watched, polled or started.
#include <QPointer>

#include <asio/post.hpp>

#include "core/application/app_model.h"
#include "payments/payment_error.h"
#include "payments/payment_network.h"
#include "actions/installed_plugins.h"
#include "secrets/memory_secrets.h"

namespace brindlet {

namespace {

// An app that announced a plugin with three events and two actions that open links.
constexpr std::string_view sampleManifest =
    R"({"id":"example","name":"Example App","icon":"app.badge","bundleID":"org.gnome.Nautilus",)"
    R"("events":[{"key":"a"},{"key":"b"},{"key":"c"}],)"
    R"("actions":[{"key":"x","open":"example://x"},{"key":"y","open":"example://y"}]})";

// Only PluginManifest::Invalid becomes an empty result, so a sample that can't be read is left out
// of the preview; other exceptions pass through.
std::optional<PluginManifest> loaded(std::string_view bytes) {
  try {
    return PluginManifest::load(bytes);
  } catch (const PluginManifest::Invalid&) {
    return std::nullopt;
  }
}

}  // namespace

AppModel::AppModel(asio::any_io_executor mainThread, ApplicationAssembler assemble, Preview preview,
                   QObject* parent)
    : AppModel(std::move(mainThread), assemble, true, parent) {
  // Assigned straight to the member, so this step notes no undo change and asks for no sync, which
  // would save files and register shortcuts.
  macros_ = std::move(preview.macros);
  // The list was moved in above, so the first macro is read from macros_; with an empty list the
  // selection stays as it was.
  if (!macros_.empty()) editor_.setSelection(SidebarItem{SidebarItem::Kind::macro, macros_.front().id});
  session_.setShowOnboarding(false);
  // The statuses are read once, from the source the preview was given, if any.
  permissions_.start();
}

void AppModel::previewPlugins() {
  std::vector<std::string> unreadable;  // left out of the preview
  std::vector<PluginHost::Installed> plugins = PluginHost::builtIn(services_.plugins->places(), unreadable);
  if (auto sample = loaded(sampleManifest)) {
    plugins.push_back({std::move(*sample), PluginHost::Installed::Source::announced});
  }
  // The registry is filled before registryChanged is emitted, so listeners find the plugins in it.
  // The list is moved away last, since this loop still reads it.
  for (const PluginHost::Installed& plugin : plugins) {
    SystemItems::addInstalledPlugin(registry_, plugin, services_.plugins->transport());
  }
  Q_EMIT registryChanged();
  plugins_.show(std::move(plugins), {});
}

// The monitor gets a callback that ignores its events, so no payment event reaches the trigger
// route. services_ and payments_ then share this one monitor.
void AppModel::previewPayments() {
  auto monitor = PaymentsMonitor::make(main_, std::nullopt, std::make_shared<MemorySecrets>(),
                                       PaymentNetwork::fetch(services_.engine.services->http),
                                       [](const TriggerEvent&) {});
  services_.payments = monitor;
  payments_.setMonitor(monitor);
  const Timestamp now = services_.now();
  const PaymentAccount live{.id = Uuid::random().string(),
                            .provider = PaymentProvider::stripe,
                            .label = "Surfowl",
                            .testMode = false,
                            .keyHint = "\u20264xQ7"};
  const PaymentAccount trial{.id = Uuid::random().string(),
                             .provider = PaymentProvider::paddle,
                             .label = "Side project",
                             .testMode = true,
                             .keyHint = "\u2026k9Zb"};
  PaymentsMonitor::Statuses status;
  // Ages count back from the one reading in now: checked 2 minutes 10 seconds ago, last event 3
  // hours ago.
  status[live.id] = {.lastChecked = now - std::chrono::seconds(130), .lastEvent = now - std::chrono::seconds(10'800)};
  // Checked a day ago, with no last event, so the window also has a failing account to draw.
  status[trial.id] = {.lastChecked = now - std::chrono::seconds(86'400),
                      .problem = PaymentError::badKey().description(),
                      .needsAttention = true};
  QPointer<PaymentAccounts> shown(&payments_);
  PaymentsMonitor::ChangeCallback show = [main = main_, shown](const std::vector<PaymentAccount>& accounts,
                                                               const PaymentsMonitor::Statuses& status) {
    // The arguments are references, so the posted work takes copies. The pointer is tested when
    // that work runs, as the accounts object may be gone by then.
    asio::post(main, [shown, accounts, status] {
      if (shown) shown->show(accounts, status);
    });
  };
  // The lambda captures nothing and takes all it needs as parameters: those are kept in the
  // coroutine, while captures would go with the temporary lambda at the end of this statement.
  spawn("show the sample payment accounts", [](std::shared_ptr<PaymentsMonitor> monitor, PaymentsMonitor::ChangeCallback show,
           std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status) -> asio::awaitable<void> {
    // Awaited first, so the callback is in place when the monitor is given the accounts.
    co_await monitor->setOnChange(std::move(show));
    co_await monitor->preview(std::move(accounts), std::move(status));
  }(monitor, std::move(show), {live, trial}, std::move(status)));
}

}  // namespace brindlet
