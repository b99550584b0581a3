// The payments monitor's operations are coroutines started on the main thread; an outcome
// reaches its caller there, only while the accounts live.
#include "core/application/topics/payment_accounts.h"

#include <QPointer>

#include <algorithm>
#include <asio/post.hpp>

#include "core/detached_task.h"

namespace brindlet {

namespace {

// Awaits the monitor's answer and hands it to `done` on the main thread, while the accounts live.
asio::awaitable<void> answerOnMain(asio::awaitable<void> work, asio::any_io_executor main,
                                   QPointer<PaymentAccounts> self, PaymentAccounts::Outcome done) {
  // Stays null when the work finishes normally, and that null is how `done` tells success from
  // failure. Everything thrown is caught here, so a failure goes to the caller's `done` and not on
  // to the detached task.
  std::exception_ptr failure;
  try {
    co_await std::move(work);
  } catch (...) {
    failure = std::current_exception();
  }
  // `self` is tested inside the posted handler, on the thread where the accounts are used and
  // destroyed, so they can't vanish between the test and the call. If they are gone the outcome is
  // dropped; an empty `done` is allowed.
  asio::post(main, [self, done = std::move(done), failure] {
    if (self && done) done(failure);
  });
}

}  // namespace

PaymentAccounts::PaymentAccounts(asio::any_io_executor mainThread, std::shared_ptr<PaymentsMonitor> monitor,
                                 std::function<Timestamp()> now, const MacroSource& macros, QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), monitor_(std::move(monitor)), now_(std::move(now)),
      macros_(macros) {}

// Both members are replaced before either signal, so a slot on accountsChanged that also reads
// status() sees the matching report.
void PaymentAccounts::show(std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status) {
  accounts_ = std::move(accounts);
  status_ = std::move(status);
  Q_EMIT accountsChanged();
  Q_EMIT statusChanged();
}

// Counts status entries, not accounts: with three accounts, two of them with a status and one of
// those needing attention, the result is 1.
int PaymentAccounts::problemCount() const {
  return static_cast<int>(
      std::count_if(status_.begin(), status_.end(), [](const auto& entry) { return entry.second.needsAttention; }));
}

std::vector<Macro> PaymentAccounts::macrosUsing() const {
  std::vector<Macro> using_;
  for (const Macro& macro : macros_.macros()) {
    if (std::any_of(macro.triggers.begin(), macro.triggers.end(),
                    [](const TriggerConfig& trigger) { return trigger.type == "payment"; })) {
      using_.push_back(macro);
    }
  }
  return using_;
}

void PaymentAccounts::check() {
  if (!monitor_) return;
  // The monitor is passed as a parameter and not captured: parameters are kept in the coroutine's
  // frame, while captures would die with the temporary lambda. The shared pointer also keeps this
  // monitor alive if setMonitor replaces it meanwhile.
  startDetached(main_, "check the payment accounts", [](std::shared_ptr<PaymentsMonitor> payments) -> asio::awaitable<void> {
    co_await payments->checkNow();
  }(monitor_));
}

// `accounts_` is left untouched here; the new label appears when the owner next calls show.
void PaymentAccounts::rename(std::string id, std::string label) {
  if (!monitor_) return;
  startDetached(main_, "rename a payment account",
                [](std::shared_ptr<PaymentsMonitor> payments, std::string id, std::string label) -> asio::awaitable<void> {
                  co_await payments->rename(std::move(id), std::move(label));
                }(monitor_, std::move(id), std::move(label)));
}

void PaymentAccounts::remove(std::string id) {
  if (!monitor_) return;
  startDetached(main_, "remove a payment account", [](std::shared_ptr<PaymentsMonitor> payments, std::string id) -> asio::awaitable<void> {
    co_await payments->remove(std::move(id));
  }(monitor_, std::move(id)));
}

// Without a monitor it returns before anything is started, and `done` is not called.
void PaymentAccounts::add(PaymentProvider provider, std::string label, std::string key, bool testMode, Outcome done) {
  if (!monitor_) return;
  auto adding = [](std::shared_ptr<PaymentsMonitor> payments, PaymentProvider provider, std::string label,
                   std::string key, bool testMode, Timestamp now) -> asio::awaitable<void> {
    // The coroutine is lazy and runs only once awaited, but its arguments, now_() among them, are
    // evaluated at the call, so the time is that of the request.
    co_await payments->add(provider, std::move(label), std::move(key), testMode, now);
  }(monitor_, provider, std::move(label), std::move(key), testMode, now_());
  startDetached(main_, "connect a payment account",
                answerOnMain(std::move(adding), main_, QPointer<PaymentAccounts>(this), std::move(done)));
}

// Takes the same route as add, with the id of an existing account in place of a provider and
// label.
void PaymentAccounts::replaceKey(std::string id, std::string key, bool testMode, Outcome done) {
  if (!monitor_) return;
  auto replacing = [](std::shared_ptr<PaymentsMonitor> payments, std::string id, std::string key, bool testMode,
                      Timestamp now) -> asio::awaitable<void> {
    co_await payments->replaceKey(std::move(id), std::move(key), testMode, now);
  }(monitor_, std::move(id), std::move(key), testMode, now_());
  startDetached(main_, "replace a payment key",
                answerOnMain(std::move(replacing), main_, QPointer<PaymentAccounts>(this), std::move(done)));
}

}  // namespace brindlet
