#pragma once
// The settings window: four pages as tabs (General, Accounts, Plugins, Permissions) at a fixed
// 720 × 560. It opens on the page stored under "settingsTab" and keeps the one the person
// picks there; Escape and Ctrl+W close it. It makes each page from what the page shows; a page
// whose sources it isn't given shows a plain placeholder.
#include <QWidget>

#include "core/settings/agent_tools.h"
#include "core/settings/settings_tabs.h"
#include "gui/settings/plugin_card.h"

class QTabWidget;

namespace brindlet {

class AppModel;
class GeneralSettings;
class UserDefaults;

class SettingsWindow final : public QWidget {
 public:
  // What the pages show: the General page the general settings; the Accounts, Plugins and
  // Permissions pages the application object's topics, the Plugins page with the agents' tools
  // and the apps' artwork.
  struct Sources {
    GeneralSettings* general = nullptr;
    AppModel* model = nullptr;
    AgentTools tools{};
    PluginArtwork artwork{};
  };

  SettingsWindow(UserDefaults& defaults, Sources sources, QWidget* parent = nullptr);

  // Shows the page stored under "settingsTab" (written by whoever opens the window on a page).
  void showStoredTab();
  QTabWidget& tabs() { return *tabs_; }

 private:
  QWidget* page(SettingsTab tab, const Sources& sources);

  UserDefaults& defaults_;
  QTabWidget* tabs_;
};

}  // namespace brindlet
