#pragma once
// One connected payment account on the accounts page: its badge, its name (renamed in place),
// provider, key ending and test mark, Replace Key… and Remove, and under a divider its status
// line, kept current every 30 seconds.
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "payment_polling/payments_monitor.h"
#include "payments/payment_account.h"

class QLabel;
class QPushButton;

namespace brindlet {

class IconBadge;
class SettingsPanel;
class SymbolLabel;

class AccountCard final : public QWidget {
 public:
  struct Actions {
    std::function<void()> replace;
    std::function<void()> remove;
    // Editing the name ended (focus left, or Return): the name as typed.
    std::function<void(std::string name)> rename;
  };
  AccountCard(Actions actions, std::function<Timestamp()> now, QWidget* parent = nullptr);

  // Updates what changed; the name field follows the label unless it is being edited.
  void show(const PaymentAccount& account, const PaymentsMonitor::Status& status);
  // After a rename: the field shows the label as published.
  void showLabel(const std::string& label);

 private:
  void refreshStatus();

  Actions actions_;
  std::function<Timestamp()> now_;
  PaymentAccount account_;
  PaymentsMonitor::Status status_;
  SettingsPanel* panel_;
  IconBadge* badge_;
  QLineEdit* name_;
  QLabel* provider_;
  QLabel* keyEnding_;
  QLabel* testMark_;
  SymbolLabel* statusLine_;
  QTimer tick_;
};

}  // namespace brindlet
