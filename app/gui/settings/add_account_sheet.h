#pragma once
// The sheet that connects a payment account, or gives one a new key: the provider, four steps
// of advice, the key in a masked field, a name; the provider checks the key before anything is
// kept. A window-modal dialog: open() it; it closes itself once the key was accepted.
#include <QDialog>

#include <optional>

#include "core/settings/add_account_form.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brindlet {

class PaymentAccounts;
class SegmentedChoice;
class SymbolLabel;

class AddAccountSheet final : public QDialog {
 public:
  AddAccountSheet(PaymentAccounts& payments, std::optional<PaymentAccount> replacing, QWidget* parent = nullptr);

  const AddAccountForm& form() const { return form_; }

 protected:
  // A window's layout doesn't size it for its wrapped lines: each time the layout changes, the
  // sheet takes the height its lines need at its width (each provider's advice, a problem line).
  bool event(QEvent* event) override;

 private:
  QWidget* makeSteps();
  QWidget* stepRow(int number, QLabel* title, QWidget* trailing);
  void connectAccount();
  void refresh();

  PaymentAccounts& payments_;
  AddAccountForm form_;
  SegmentedChoice* providers_ = nullptr;
  QLabel* whereStep_ = nullptr;
  QPushButton* open_ = nullptr;
  QVBoxLayout* allowList_ = nullptr;
  QLabel* note_ = nullptr;
  QLineEdit* key_ = nullptr;
  QCheckBox* testMode_ = nullptr;
  QLineEdit* label_ = nullptr;
  SymbolLabel* keyLine_ = nullptr;
  SymbolLabel* problem_ = nullptr;
  QWidget* progress_ = nullptr;
  QLabel* progressText_ = nullptr;
  QPushButton* primary_ = nullptr;
};

}  // namespace brindlet
