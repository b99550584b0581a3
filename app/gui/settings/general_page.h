#pragma once
// The settings window's General page: opening at login, appearance, the menu-bar timer, the
// Quick Run shortcut, website icons, updates, feedback and the data folder, in seven sections.
#include <QWidget>

#include <functional>

#include "core/binding.h"
#include "model/value.h"

class QCheckBox;
class QLabel;

namespace brindlet {

class GeneralSettings;

class GeneralPage final : public QWidget {
 public:
  // Makes the field that records the Quick Run shortcut over its value (null: no shortcut).
  using ShortcutField = std::function<QWidget*(Binding<Value> shortcut, QWidget* parent)>;

  // Without a shortcut field, the row shows the shortcut as plain text.
  GeneralPage(GeneralSettings& settings, ShortcutField shortcutField, QWidget* parent = nullptr);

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
