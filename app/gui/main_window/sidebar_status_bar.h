#pragma once
// The bar along the sidebar's bottom: the one status button (missing permissions, a payment
// account in trouble, else Settings) that opens the settings on its page, "Update" while an
// update is ready, the feedback button, and "Paused" while every trigger is paused.
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/main_window/sidebar_rules.h"

class QToolButton;

namespace brindlet {

class AppModel;
class EditorState;
class PermissionState;
class PaymentAccounts;
class SessionState;
class SymbolLabel;

class SidebarStatusBar final : public QWidget {
 public:
  // `openSettings` opens the settings window on the page named ("general", "accounts",
  // "permissions").
  // `readyUpdate`: the version of an update waiting to be installed, if any.
  SidebarStatusBar(AppModel& model, std::function<void(const std::string& tab)> openSettings,
                   std::optional<std::string> readyUpdate, QWidget* parent = nullptr);

 protected:
  // A new appearance redraws the symbols in its colours.

 private:
  void refresh();
  // A macro's permissions count towards the status button: it is drawn again when it changes.
  void followMacros();

  AppModel& model_;
  EditorState& editor_;
  PermissionState& permissions_;
  PaymentAccounts& payments_;
  SessionState& session_;
  QToolButton* status_;
  QToolButton* update_;
  QToolButton* feedback_;
  SymbolLabel* paused_;
  SidebarRules::StatusButton shown_;
};

}  // namespace brindlet
