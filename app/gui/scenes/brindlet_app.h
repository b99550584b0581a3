#pragma once
// Everything the person sees of the running application: the tray icon with its menu, the
// editor window (one only, made on first use) and the settings window. Lives on the main
// thread beside the application object it shows.
#include <QDialog>
#include <QObject>
#include <QPointer>

#include <memory>

#include "core/app_model.h"
#include "gui/theme/appearance_follower.h"
#include "gui/tray/tray.h"
#include "gui/windows/editor_window.h"
#include "gui/windows/settings_window.h"
#include "stores/user_defaults.h"

namespace brindlet {

class QuickRunController;

class BrindletApp final : public QObject {
 public:
  BrindletApp(AppModel& model, std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);
  ~BrindletApp() override;

  // Shows the tray icon. Without a tray to show it in, says so once on standard error and opens
  // the editor window, so that the application stays within reach.
  void start();
  // Brings the editor window forward, making it when there is none.
  void showEditor();
  void showSettings();
  // The New Macro gallery, as a sheet over the editor window, while the editor state asks for it.
  void showGallery();
  // The first-run guide, as a sheet over the editor window, while the application object asks for it.
  void showGuide();
  // The Send Feedback sheet over the editor window, while the editor state asks for it.
  void showFeedback();

  EditorWindow* editor() const { return editor_.get(); }
  Tray& tray() { return tray_; }

 private:
  // The first window starts following the person's appearance choice and the desktop's
  // preferences; until then nothing is drawn that needs it.
  void followAppearance();

  AppModel& model_;
  std::shared_ptr<UserDefaults> defaults_;
  Tray tray_;
  Theme::AppearanceFollower* appearance_ = nullptr;
  QuickRunController* quickRun_ = nullptr;
  QPointer<QDialog> guide_;
  std::unique_ptr<EditorWindow> editor_;
  std::unique_ptr<SettingsWindow> settings_;
};

}  // namespace brindlet
