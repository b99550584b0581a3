/*
 * Builds the main window's dialogs and hands each one back unopened, with the window as its
 * parent. Each function ties a view to what it needs from the model or the services: bindings that
 * read and write stored values, callbacks, and optional parts that stay empty when a service is
 * absent. Callbacks run long after the function has returned, so they capture copies, shared
 * pointers or pointers to objects that must outlive the dialog.
 */
#include "gui/main_window/window_sheets.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/brindlet_error.h"
#include "core/application/app_model.h"
#include "core/extras/gallery.h"
#include "core/extras/onboarding_guide.h"
#include "gui/extras/feedback_view.h"
#include "gui/extras/new_macro_sheet.h"
#include "gui/fields/app_field.h"
#include "gui/fields/hotkey_field.h"
#include "gui/fields/time_field.h"
#include "stores/user_defaults.h"

namespace brindlet::WindowSheets {

namespace {

// The same text as a QString, for the fields that edit one.
Binding<QString> asQString(Binding<std::string> text) {
  // Both lambdas hold their own copy of the binding, so the result can outlive the argument.
  // Nothing is cached: each read and each write goes through to the string binding, converted as
  // UTF-8.
  return Binding<QString>([text] { return QString::fromStdString(text.get()); },
                          [text](const QString& value) { text.set(value.toStdString()); });
}

}  // namespace

QDialog* gallery(AppModel& model, QWidget* window, std::function<void()> blankMade) {
  // Each lambda of the binding keeps a share of the settings store, which therefore lives as long
  // as the sheet may use it.
  const std::shared_ptr<UserDefaults> defaults = model.defaults();
  Binding<std::string> audience(
      [defaults] { return defaults->stringValue(Gallery::audienceKey, Gallery::everyone); },
      [defaults](const std::string& raw) {
        // A settings file that can't be written keeps the audience it holds; the list shows that.
        try {
          defaults->set(Gallery::audienceKey, Value(raw));
        } catch (const BrindletError&) {
        }
      });
  AppModel* app = &model;
  auto* sheet = new NewMacroSheet(model.registry(), std::move(audience),
                                  [app, blankMade = std::move(blankMade)](const MacroTemplate& example) {
                                    // The macro is made first, so blankMade runs when it is
                                    // already in place; for any other template it isn't called.
                                    app->create(example);
                                    if (blankMade && example.id == MacroTemplate::blank().id) blankMade();
                                  },
                                  window);
  // With the sheet as the context object, Qt drops the connection when the sheet is destroyed, and
  // the lambda can't reach a dead pointer.
  QObject::connect(&model, &AppModel::registryChanged, sheet, [sheet, app] { sheet->setRegistry(app->registry()); });
  return sheet;
}

QDialog* guide(AppModel& model, const ViewServices& services, QWidget* window) {
  // The view takes the state by reference, so the state has to come first and gets its parent
  // afterwards. As a child it is deleted in the view's QObject base destructor, after the view's
  // own members are gone.
  auto* state = new OnboardingGuide(model, model.defaults());
  auto* view = new OnboardingView(*state, guideFields(services), window);
  state->setParent(view);
  return view;
}

QDialog* feedback(AppModel& model, const ViewServices& services, const std::string& version, QWidget* window) {
  // Without a way to post, the sheet says it is connected nowhere.
  std::optional<std::string> endpoint;
  // The address is looked up only when there is a function to send with; otherwise the optional
  // stays empty.
  if (services.sendFeedback) endpoint = Feedback::endpoint(*model.defaults(), services.feedbackURL);
  return new FeedbackView({.endpoint = std::move(endpoint),
                           .supportEmail = Feedback::supportEmail(services.supportEmail),
                           .appDescription = Feedback::appDescription(version),
                           .systemDescription = services.systemDescription,
                           .send = services.sendFeedback},
                          window);
}

QDialog* update(const UpdateView::Setup& update, QWidget* window) { return new UpdateView(update, window); }

OnboardingFields guideFields(const ViewServices& services) {
  OnboardingFields fields{.hotkey = [](Binding<Value> shortcut, QWidget* parent) -> QWidget* {
                            return new HotkeyField(std::move(shortcut), parent);
                          },
                          .time = [](Binding<std::string> time, QWidget* parent) -> QWidget* {
                            return new TimeField(asQString(std::move(time)), parent);
                          },
                          .app = {},
                          .appName = [name = services.appName()](const std::string& id) { return name(id); }};
  // Without an image source the app field maker stays empty. The lambda keeps the bare pointer, so
  // the source must outlive the fields; appName, by contrast, holds its own copy of the function.
  if (AppImages* apps = services.apps) {
    fields.app = [apps](Binding<std::string> app, QWidget* parent) -> QWidget* {
      return new AppField(*apps, asQString(std::move(app)), {}, parent);
    };
  }
  return fields;
}

}  // namespace brindlet::WindowSheets
