#pragma once
// The tray icon (a StatusNotifierItem where a watcher runs, else XEmbed) and its menu, both
// following the application object's published state. A tray can't show text beside its icon:
// the soonest timer's countdown goes into the tooltip, after the description.
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/app_model.h"
#include "gui/tray/tray_menu.h"
#include "stores/user_defaults.h"

namespace brindlet {

class Tray final : public QObject {
 public:
  // What the menu's items do beyond the application object.
  struct Actions {
    std::function<void(const Uuid&)> run{};
    std::function<void()> quickRun{};
    std::function<void()> openEditor{};
    std::function<void()> openSettings{};
    std::function<void()> installUpdate{};
    std::function<void()> quit{};
  };

  Tray(AppModel& model, Actions actions, std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

  // Shows the icon; false when no tray host runs to show it.
  bool show();

  QMenu& menu() { return menu_; }
  const QSystemTrayIcon& icon() const { return icon_; }
  // The menu's description for the model's state now.
  std::vector<TrayMenu::Item> describe() const;

 private:
  void refresh();
  void choose(const TrayMenu::Item& item, bool checked);

  AppModel& model_;
  Actions actions_;
  std::shared_ptr<UserDefaults> defaults_;
  QMenu menu_;
  QSystemTrayIcon icon_;
  QTimer refreshSoon_;
  std::vector<TrayMenu::Item> shown_;
  std::optional<std::pair<bool, bool>> shownMark_;
};

}  // namespace brindlet
