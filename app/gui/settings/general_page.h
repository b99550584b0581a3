#pragma once
// The settings window's General page: opening at login, appearance, the menu-bar timer, the
// Quick Run shortcut, website icons, updates, feedback and the data folder, in seven sections.
#include <QWidget>

class QCheckBox;
class QLabel;

namespace brindlet {

class GeneralSettings;

class GeneralPage final : public QWidget {
 public:
  explicit GeneralPage(GeneralSettings& settings, QWidget* parent = nullptr);

 protected:
  // Each time the page is shown the login switch reads the system again.
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* generalSection();
  void showLogin();

  GeneralSettings& settings_;
  QCheckBox* login_ = nullptr;
  QLabel* loginError_ = nullptr;
};

}  // namespace brindlet
