#pragma once
// Everything the person sees of the running application: the tray icon with its menu, the
// editor window (one only, made on first use) and the settings window. Lives on the main
// thread beside the application object it shows.
#include <QDialog>
#include <QObject>
#include <QPointer>

#include <asio/any_io_executor.hpp>

#include <memory>
#include <optional>
#include <string>

#include "core/application/app_model.h"
#include "core/extras/update_service.h"
#include "gui/main_window/hosted_views.h"
#include "core/fields/app_catalog.h"
#include "gui/fields/app_images.h"
#include "gui/fields/view_services.h"
#include "gui/theme/appearance_follower.h"
#include "gui/theme/desktop_fonts.h"
#include "gui/tray/tray.h"
#include "gui/windows/editor_window.h"
#include "core/settings/general_settings.h"
#include "gui/settings/settings_window.h"
#include "linux/xdg_autostart.h"
#include "stores/user_defaults.h"

namespace brindlet {

class QuickRunController;

class BrindletApp final : public QObject {
 public:
  // `services`: where the settings pages wait for outside programs, never the main thread.
  // `trayIcon`: the icon Tray::showAtStart() put up, which the tray takes over.
  BrindletApp(AppModel& model, std::shared_ptr<UserDefaults> defaults, asio::any_io_executor services,
              std::unique_ptr<QSystemTrayIcon> trayIcon = nullptr, QObject* parent = nullptr);
  ~BrindletApp() override;

  // Shows the tray icon. Without a tray to show it in, says so once on standard error and opens
  // the editor window, so that the application stays within reach.
  void start();
  // Brings the editor window forward, making it when there is none.
  void showEditor();
  void showSettings();

  EditorWindow* editor() const { return editor_.get(); }
  Tray& tray() { return tray_; }

 private:
  // The first window starts following the person's appearance choice and the desktop's
  // preferences; until then no window is drawn that needs it (the tray icon follows the desktop
  // from the start).
  void followAppearance();
  // What only the application has of the main window's surroundings.
  HostedViews hostedViews();
  // What every window's views need of the outside world, made on first use: the computer's
  // apps with their pictures (also drawn on the settings window's plugin cards), the websites'
  // icons, the file chooser, sounds' previews, the location and the devices through the
  // application object, and where feedback goes.
  const ViewServices& viewServices();
  // The computer's apps with their pictures, made on first use; the catalogue reads its lists on
  // the saver's thread then and whenever an app menu or the list of installed apps opens.
  AppImages& appImages();
  // The websites' icons the editor's cards show: the one loader, made on first use, with the
  // default cache folder and the "showSiteIcons" setting; its fetches run on the main thread,
  // its cache files are read and written by the application's saver.
  SiteIcons& siteIcons();

  // The General page's settings, made when the settings window is.
  GeneralSettings& generalSettings();
  // Restart to Update: ends every sheet, then installs the waiting update.
  void installUpdate();

  AppModel& model_;
  EditorState& editorState_;
  SessionState& session_;
  Shortcuts& shortcuts_;
  std::shared_ptr<UserDefaults> defaults_;
  asio::any_io_executor services_;
  // Read from the system's release file while the application starts, for the feedback sheet.
  std::string systemDescription_;
  UpdateService updates_;
  Theme::DesktopPreferences* desktop_;  // the settings portal, read from the start
  Theme::DesktopFonts* fonts_;  // the desktop's font, followed from the start (the tray's menu shows it)
  Tray tray_;
  Theme::AppearanceFollower* appearance_ = nullptr;
  QuickRunController* quickRun_ = nullptr;
  // Outlive the views of the windows, which use them.
  std::unique_ptr<SiteIcons> siteIcons_;
  std::unique_ptr<AppCatalog> apps_;
  std::unique_ptr<AppImages> appImages_;
  std::optional<ViewServices> viewServices_;
  std::unique_ptr<EditorWindow> editor_;
  XdgAutostart loginItem_;
  std::unique_ptr<GeneralSettings> general_;
  std::unique_ptr<SettingsWindow> settings_;
};

}  // namespace brindlet
