#pragma once
// What the macro editor shows of the other areas: each trigger's, condition's and step's
// settings form (with the fields' services: the application object's lists, sounds' previews
// and where the computer is, files and folders, apps by their desktop entries), the permission
// banner, the tip after the first-run guide, a snooze's end as the sidebar says it, and apps'
// names (also for the review of an offer), and the cards' pictures: apps' artwork and, when a
// loader is handed in, websites' icons. One per editor window. The first-run guide borrows its
// shortcut, time and app fields from here too.
#include <memory>

#include "core/fields/app_catalog.h"
#include "core/fields/summary.h"
#include "gui/editor/editor_seams.h"
#include "gui/extras/onboarding_view.h"
#include "gui/fields/app_images.h"

namespace brindlet {

class AppField;
class AppModel;
class UserDefaults;

class EditorHosting {
 public:
  // `sites` outlives this object; none: no website icons.
  EditorHosting(AppModel& model, std::shared_ptr<UserDefaults> defaults, SiteIcons* sites = nullptr);
  EditorHosting(const EditorHosting&) = delete;
  EditorHosting& operator=(const EditorHosting&) = delete;

  // Valid while this object lives.
  EditorSeams seams();
  OnboardingFields onboardingFields();
  // The apps' names and pictures the editor shows, also drawn on the settings window's plugin
  // cards.
  AppImages& appImages() { return images_; }
  // An app's name by its desktop-file id, as the editor's cards and the review name it; valid
  // while this object lives.
  Summary::AppName appName();

 private:
  // The app field over the installed and running apps; `placeholder` is shown while none is
  // chosen.
  AppField* appField(Binding<QString> app, const QString& placeholder, QWidget* parent);

  AppModel& model_;
  std::shared_ptr<UserDefaults> defaults_;
  AppCatalog catalog_;
  AppImages images_;
  SiteIcons* sites_;
};

}  // namespace brindlet
