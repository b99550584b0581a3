#pragma once
// The settings window: four pages as tabs (General, Accounts, Plugins, Permissions) at a fixed
// 720 × 560. It opens on the page stored under "settingsTab" and keeps the one the person
// picks there; Escape and Ctrl+W close it. Each page is made by the factory it is handed; a
// page without one shows a plain placeholder.
#include <QWidget>

#include <array>
#include <functional>

#include "core/settings/settings_tabs.h"

class QTabWidget;

namespace brindlet {

class UserDefaults;

class SettingsWindow final : public QWidget {
 public:
  using PageFactory = std::function<QWidget*(QWidget* parent)>;
  struct Pages {
    PageFactory general{};
    PageFactory accounts{};
    PageFactory plugins{};
    PageFactory permissions{};
  };

  SettingsWindow(UserDefaults& defaults, Pages pages, QWidget* parent = nullptr);

  // Shows the page stored under "settingsTab" (written by whoever opens the window on a page).
  void showStoredTab();
  QTabWidget& tabs() { return *tabs_; }

 private:
  UserDefaults& defaults_;
  QTabWidget* tabs_;
};

}  // namespace brindlet
