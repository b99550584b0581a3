#pragma once
// The Accounts page of the settings window: the connected payment accounts as cards, Check Now
// and Connect an Account, the notice while no switched-on macro listens to payments, and where
// the keys are kept. It reads the application object's accounts and statuses and changes them
// only through its operations; the add-account sheet and the removal confirmation are
// window-modal.
#include <QScrollArea>

#include <map>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brindlet {

class AccountCard;
class AppModel;
class PaymentAccounts;
class SettingsPanel;
struct PaymentAccount;

class AccountsPage final : public QScrollArea {
 public:
  explicit AccountsPage(AppModel& model, QWidget* parent = nullptr);

  // The sheets, open while shown (for tests and the walk-through).
  void connectAccount();
  void replaceKey(const PaymentAccount& account);
  void confirmRemoval(const PaymentAccount& account);

 private:
  void refresh();
  // Whether a switched-on macro starts from payment activity: the notice follows the macros.
  void showNotice();
  void reconcileCards();

  AppModel& model_;
  PaymentAccounts& payments_;
  QWidget* empty_;
  QWidget* heading_;
  QVBoxLayout* cardList_;
  SettingsPanel* notice_;
  std::map<std::string, AccountCard*> cards_;
};

}  // namespace brindlet
