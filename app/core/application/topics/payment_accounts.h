#pragma once
// The payment accounts and their health as the payments monitor last reported them, and the
// monitor's operations the Accounts page starts. Every property has its own change signal.
//
// It lives on the main thread, beside the application object that owns it; the operations run
// on the monitor and their results come back through the owner (show).
#include <QObject>

#include <asio/any_io_executor.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/application/feeds/macro_source.h"
#include "payment_polling/payments_monitor.h"

namespace brindlet {

class PaymentAccounts final : public QObject {
  Q_OBJECT

 public:
  // `macros` is read as it is at each call; `now` is the application's clock.
  PaymentAccounts(asio::any_io_executor mainThread, std::shared_ptr<PaymentsMonitor> monitor,
                  std::function<Timestamp()> now, const MacroSource& macros, QObject* parent = nullptr);

  const std::vector<PaymentAccount>& accounts() const { return accounts_; }
  const PaymentsMonitor::Statuses& status() const { return status_; }
  // What the monitor reports: both are published.
  void show(std::vector<PaymentAccount> accounts, PaymentsMonitor::Statuses status);
  // The accounts that need the person's attention.
  int problemCount() const;
  // The macros with a payment trigger, switched on or not.
  std::vector<Macro> macrosUsing() const;

  // The monitor's operations, each started at once; none does anything where there is no
  // monitor. Results reach `accounts` and `status`.
  bool hasMonitor() const { return monitor_ != nullptr; }
  // The monitor from now on (a preview's, with sample accounts).
  void setMonitor(std::shared_ptr<PaymentsMonitor> monitor) { monitor_ = std::move(monitor); }
  void check();
  void rename(std::string id, std::string label);
  void remove(std::string id);
  // Called on the main thread once the provider and the keyring have answered: nothing when the
  // key was accepted and stored, else the failure (PaymentError, SecretError, ...).
  using Outcome = std::function<void(std::exception_ptr failure)>;
  // The key is tried with the provider before anything is stored; nothing is stored when it is
  // refused.
  void add(PaymentProvider provider, std::string label, std::string key, bool testMode, Outcome done);
  void replaceKey(std::string id, std::string key, bool testMode, Outcome done);

 Q_SIGNALS:
  void accountsChanged();
  void statusChanged();

 private:
  asio::any_io_executor main_;
  std::shared_ptr<PaymentsMonitor> monitor_;
  std::function<Timestamp()> now_;
  const MacroSource& macros_;
  std::vector<PaymentAccount> accounts_;
  PaymentsMonitor::Statuses status_;
};

}  // namespace brindlet
