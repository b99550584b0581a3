#pragma once
// The sheets the main window opens over itself while the application object or the editor state
// asks for them: the New Macro gallery, the first-run guide, Send Feedback and the waiting
// update. Each is a dialog the window opens window-modal.
#include <QDialog>

#include <functional>
#include <string>

#include "gui/extras/onboarding_view.h"
#include "gui/extras/update_view.h"
#include "gui/fields/view_services.h"

namespace brindlet {

class AppModel;

namespace WindowSheets {

// The gallery over the catalogue as it is (it follows the catalogue's changes); the audience is
// stored under "GalleryAudience". `blankMade` (if any) hears that Start from Blank made a macro.
QDialog* gallery(AppModel& model, QWidget* window, std::function<void()> blankMade = {});
// The guide over its own state, with the parameter fields over the apps of `services`.
QDialog* guide(AppModel& model, const ViewServices& services, QWidget* window);
// Send Feedback to the stored "FeedbackURL", else the address `services` names (nowhere without
// its way to post); `version` is the running program's.
QDialog* feedback(AppModel& model, const ViewServices& services, const std::string& version, QWidget* window);
QDialog* update(const UpdateView::Setup& update, QWidget* window);

// The fields the guide borrows: the shortcut, time and app fields, and apps' names.
OnboardingFields guideFields(const ViewServices& services);

}  // namespace WindowSheets

}  // namespace brindlet
