#pragma once
// The tray icon (a StatusNotifierItem where a watcher runs, else XEmbed) and its menu, both
// following the application object's published state; the icon's colour follows the desktop's
// colour scheme, as the panel does, not the windows' appearance. A tray can't show text beside its icon:
// the soonest timer's countdown goes into the tooltip, after the description. A click shows the
// menu; an activation the panel sends (a middle click, or a StatusNotifierItem's Activate) opens
// the editor window. On a watcher's panel the item also names the mark's symbolic icon of the
// theme, which the panel colours, and needs attention while an agent or an offered macro waits
// for the person.
//
// Qt decides once per process, when its first tray icon is made, whether icons go to a
// StatusNotifierWatcher, so the icon is made only once a tray runs: when none does at start
// (the panel starts after the application), the icon is made when a watcher with a host
// appears on the session bus.
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QDBusServiceWatcher>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/application/app_model.h"
#include "gui/theme/desktop_preferences.h"
#include "gui/tray/status_notifier_item.h"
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

  // `shownAtStart`: the icon showAtStart() put up, which the tray takes over with its menu.
  // `desktop`: the desktop's colour scheme, which the icon is drawn for (light without one).
  Tray(AppModel& model, Actions actions, std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr,
       std::unique_ptr<QSystemTrayIcon> shownAtStart = nullptr, Theme::DesktopPreferences* desktop = nullptr);

  // Puts the icon up before the application object exists, so that the tray shows it while the
  // macros are read: as a start shows it (not paused, no agent waiting), without a menu, which
  // the tray made after gives it. Nothing when no tray runs yet.
  static std::unique_ptr<QSystemTrayIcon> showAtStart();

  // Shows the icon; false when no tray host runs to show it yet: it is shown once one appears.
  bool show();
  // The version of an update waiting to be installed, which the menu offers to restart to;
  // none while none waits.
  void setReadyUpdate(std::optional<std::string> version);

  QMenu& menu() { return menu_; }
  // The icon, once a tray runs to show it.
  const QSystemTrayIcon* icon() const { return icon_.get(); }
  const QString& toolTip() const { return toolTip_; }
  // An agent or an offered macro waits for the person.
  bool needsAttention() const;
  // The menu's description for the model's state now.
  std::vector<TrayMenu::Item> describe() const;

 private:
  void refresh();
  void refreshMenu();
  // The icon's picture and its tooltip.
  void refreshMark();
  void choose(const TrayMenu::Item& item, bool checked);
  void makeIcon();
  // Answers the panel's clicks, and on a watcher's panel answers for the icon's item.
  void takeClicks();
  StatusNotifierItem::Look itemLook() const;
  // Hands the icon its menu, filled now.
  void giveMenu();
  void watchForWatcher();
  void showOnceAHostRuns();

  AppModel& model_;
  Actions actions_;
  std::shared_ptr<UserDefaults> defaults_;
  QPointer<Theme::DesktopPreferences> desktop_;
  QMenu menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  std::unique_ptr<StatusNotifierItem> item_;  // where the icon is on a watcher's panel
  QString toolTip_;
  QTimer refreshSoon_;
  QTimer hostCheck_;  // while a watcher runs without a host and no icon is shown
  bool hostAsked_ = false;  // a question to the watcher waits for its answer
  std::unique_ptr<QDBusServiceWatcher> watcherWatch_;
  std::optional<std::string> readyUpdate_;
  std::vector<TrayMenu::Item> shown_;
  std::optional<std::tuple<bool, bool, QRgb>> shownMark_;  // paused, waiting, ink
};

}  // namespace brindlet
