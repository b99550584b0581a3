/*
 * Runs an AppModel on the main thread against preview services whose io_context runs on a second
 * thread, and wraps the two in a widget that shows one view. Samples are added after construction:
 * plugins go straight into the model, while payments go through the monitor, whose changes are
 * posted back to the main thread. Teardown goes view, model, then services' thread.
 */
#include "gui/snapshot/preview_session.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <asio/post.hpp>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "bus/fake_bus.h"
#include "core/detached_task.h"
#include "core/main_thread_executor.h"
#include "gui/snapshot/preview_permissions.h"
#include "gui/snapshot/preview_samples.h"
#include "templates/macro_template.h"

namespace brindlet {

namespace {

// The desktop's registration of the program's shortcuts, refusing those held elsewhere,
// whatever their recorded text.
std::function<std::set<Uuid>(const std::map<Uuid, Hotkey>&)> refusing(std::vector<Hotkey> held) {
  return [held = std::move(held)](const std::map<Uuid, Hotkey>& wanted) {
    std::set<Uuid> refused;
    for (const auto& [id, hotkey] : wanted) {
      // Compares key code and modifiers only, so two records of the same shortcut match even when
      // their other fields differ.
      const bool taken = std::any_of(held.begin(), held.end(), [&hotkey](const Hotkey& other) {
        return other.keyCode == hotkey.keyCode && other.modifiers == hotkey.modifiers;
      });
      if (taken) refused.insert(id);
    }
    return refused;
  };
}

}  // namespace

// The work guard is made before the thread starts; without it run() could find nothing to do and
// return at once. The class's member order ensures this, so keep io_, work_ and thread_ in that
// order.
PreviewSession::PreviewSession(std::vector<Macro> macros, std::vector<Hotkey> heldElsewhere)
    : views_(PreviewServices::thisComputersApps()),
      work_(asio::make_work_guard(io_)),
      thread_([this] { io_.run(); }),
      mainThread_(MainThreadExecutor(QCoreApplication::instance(), io_)) {
  // Captures the constructor's parameters by reference and moves from them, so it must run just
  // once, before the constructor returns. It also keeps the plugin host and payments monitor,
  // which the sample methods need later.
  model_ = std::make_unique<AppModel>(mainThread_, [this, &macros, &heldElsewhere](ApplicationCallbacks callbacks) {
    ApplicationServices services = Composition::assemblePreview(io_.get_executor(), std::make_shared<FakeBus>(),
                                                                callbacks, nullptr, std::move(macros));
    services.permissions = std::make_shared<PreviewPermissions>();
    if (!heldElsewhere.empty()) services.registerHotkeys = refusing(std::move(heldElsewhere));
    plugins_ = services.plugins;
    payments_ = services.payments;
    return services;
  });
}

void PreviewSession::addSamplePlugins() { model_->installedPlugins(PreviewSamples::plugins(plugins_->places()), {}); }

void PreviewSession::addSamplePayments() {
  PreviewSamples::PaymentAccounts samples = PreviewSamples::paymentAccounts(model_->now());
  // Turns null when the model's object is destroyed, so an update still queued on the main thread
  // then does nothing.
  QPointer<PaymentAccounts> shown(&model_->payments());
  PaymentsMonitor::ChangeCallback show = [main = mainThread_, shown](const std::vector<PaymentAccount>& accounts,
                                                                     const PaymentsMonitor::Statuses& status) {
    // Copies the accounts and statuses into the task, because the references need not outlast the
    // callback.
    asio::post(main, [shown, accounts, status] {
      if (shown) shown->show(accounts, status);
    });
  };
  // The lambda captures nothing and takes everything as parameters: it is a temporary that is gone
  // once this statement ends, while the coroutine's frame holds its own parameters for as long as
  // it runs.
  startDetached(mainThread_, "show the sample payment accounts",
                [](std::shared_ptr<PaymentsMonitor> monitor, PaymentsMonitor::ChangeCallback show,
                   PreviewSamples::PaymentAccounts samples) -> asio::awaitable<void> {
                  // The callback is set before the samples go in, so it is in place when they
                  // arrive.
                  co_await monitor->setOnChange(std::move(show));
                  co_await monitor->preview(std::move(samples.accounts), std::move(samples.status));
                }(payments_, std::move(show), std::move(samples)));
}

// The model goes first, while its services still run. Then stop() makes run() return without
// waiting for queued work, so join() can finish; destroying a thread that is still joinable would
// end the program.
PreviewSession::~PreviewSession() {
  model_.reset();
  work_.reset();
  io_.stop();
  thread_.join();
}

Macro exampleMacro(std::string_view id) {
  for (const MacroTemplate& entry : MacroTemplate::all()) {
    if (entry.id == id) return entry.build();
  }
  return MacroTemplate::blank().build();
}

PreviewScene::PreviewScene(std::vector<Macro> macros, QSize size, std::vector<Hotkey> heldElsewhere)
    : session_(std::make_unique<PreviewSession>(std::move(macros), std::move(heldElsewhere))) {
  setFixedSize(size);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

PreviewScene::~PreviewScene() {
  // Left to QWidget, the children would be deleted in the base destructor, after session_ and its
  // model were gone.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

void PreviewScene::setView(QWidget* view) { layout()->addWidget(view); }

}  // namespace brindlet
