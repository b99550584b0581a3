#include "gui/scenes/brindlet_app.h"

#include <QApplication>
#include <QGuiApplication>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <string>
#include <thread>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "console/output.h"
#include "root/composition.h"
#include "core/extras/gallery.h"
#include "gui/extras/feedback_view.h"
#include "gui/extras/new_macro_sheet.h"
#include "gui/extras/onboarding_view.h"
#include "gui/extras/quick_run_controller.h"

namespace brindlet {

namespace {

// The release notes' address for "What's New"; none unless the build names one.
constexpr const char* changelog = BRINDLET_CHANGELOG_URL;
// Where feedback goes, and the address offered instead; none unless the build names them.
constexpr const char* feedbackURL = BRINDLET_FEEDBACK_URL;
constexpr const char* supportEmail = BRINDLET_SUPPORT_EMAIL;

// Posts the note on a thread of its own (through the HTTP module, loaded on the first request)
// and hands the outcome back to the main thread. Nothing cancels it; the request's own limit
// ends it.
void sendFeedback(FeedbackDraft draft, std::string endpoint, std::function<void(FeedbackResult)> done) {
  std::thread([draft = std::move(draft), endpoint = std::move(endpoint), done = std::move(done)] {
    asio::io_context context;
    FeedbackResult result = FeedbackResult::failed;
    asio::co_spawn(context, Feedback::send(*Composition::systemServices()->http, draft, endpoint, ""),
                   [&result](std::exception_ptr, FeedbackResult outcome) { result = outcome; });
    context.run();
    QMetaObject::invokeMethod(qApp, [done, result] { done(result); }, Qt::QueuedConnection);
  }).detach();
}

void bringForward(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
}

// Export Macro… acts on the macro selected in the sidebar, when it still exists.
void exportSelected(AppModel& model) {
  const auto& selection = model.editor().selection();
  if (!selection || selection->kind != SidebarItem::Kind::macro) return;
  for (const Macro& macro : model.macros()) {
    if (macro.id == selection->macro) return model.exportMacro(macro);
  }
}

}  // namespace

BrindletApp::BrindletApp(AppModel& model, std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent),
      model_(model),
      defaults_(defaults),
      tray_(model,
            {.run = [&model](const Uuid& id) { model.run(id); },
             .quickRun = [&model] { model.toggleQuickRun(); },
             .openEditor = [this] { showEditor(); },
             .openSettings = [this] { showSettings(); },
             .installUpdate = {},
             .quit = [] { QApplication::quit(); }},
            std::move(defaults), this) {
  // The application object asks for the editor when an import waits for review.
  connect(&model_, &AppModel::editorRequested, this, &BrindletApp::showEditor);
  // Wayland doesn't let a window place itself.
  quickRun_ = new QuickRunController(model_, QGuiApplication::platformName() != QStringLiteral("wayland"), this);
  connect(&model_, &AppModel::quickRunToggled, this, [this] {
    followAppearance();
    quickRun_->toggle();
  });
  connect(&model_, &AppModel::showOnboardingChanged, this, [this] {
    if (model_.showOnboarding()) showGuide();
  });
  connect(&model_.editor(), &EditorState::showFeedbackChanged, this, [this] {
    if (model_.editor().showFeedback()) showFeedback();
  });
  connect(&model_.editor(), &EditorState::showNewMacroChanged, this, [this] {
    if (model_.editor().showNewMacro()) showGallery();
  });
}

BrindletApp::~BrindletApp() = default;

void BrindletApp::start() {
  // A first start (or one after quitting mid-guide) opens the first-run guide.
  if (model_.showOnboarding()) showGuide();
  if (tray_.show()) return;
  console::writeLine(stderr, "There's no system tray to show " + std::string(AppInfo::name) +
                             "'s menu in, so its editor window opens instead.");
  showEditor();
}

void BrindletApp::followAppearance() {
  if (appearance_ != nullptr) return;
  appearance_ = new Theme::AppearanceFollower(Theme::portalPreferences(this), savedAppearance(*defaults_), this);
}

void BrindletApp::showEditor() {
  followAppearance();
  if (!editor_) {
    AppModel* model = &model_;
    editor_ = std::make_unique<EditorWindow>(EditorWindow::Commands{
        .newMacro = [model] { model->editor().setShowNewMacro(true); },
        .importMacro = [model] { model->chooseFileToImport(); },
        .exportMacro = [model] { exportSelected(*model); },
        .quit = [] { QApplication::quit(); },
        .welcomeGuide = [model] { model->setShowOnboarding(true); },
        .sendFeedback = [model] { model->editor().setShowFeedback(true); },
        .changelog = changelog});
    // Changes of the macro list are recorded on the window's undo stack from now on.
    model_.setUndoStack(&editor_->undoStack());
  }
  bringForward(*editor_);
}

void BrindletApp::showGallery() {
  showEditor();
  const std::shared_ptr<UserDefaults> defaults = defaults_;
  Binding<std::string> audience(
      [defaults] { return defaults->stringValue(Gallery::audienceKey, Gallery::everyone); },
      [defaults](const std::string& raw) {
        // A settings file that can't be written keeps the audience it holds; the list shows that.
        try {
          defaults->set(Gallery::audienceKey, Value(raw));
        } catch (const BrindletError&) {
        }
      });
  AppModel* model = &model_;
  auto* sheet = new NewMacroSheet(model_.registry(), std::move(audience),
                                  [model](const MacroTemplate& example) { model->create(example); }, editor_.get());
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  connect(&model_, &AppModel::registryChanged, sheet, [sheet, model] { sheet->setRegistry(model->registry()); });
  connect(sheet, &QDialog::finished, this, [model] { model->editor().setShowNewMacro(false); });
  sheet->open();
}

void BrindletApp::showGuide() {
  showEditor();
  if (guide_) return guide_->raise();
  auto* guide = new OnboardingGuide(model_, defaults_);
  guide_ = new OnboardingView(*guide, {}, editor_.get());
  guide->setParent(guide_);
  guide_->setAttribute(Qt::WA_DeleteOnClose);
  guide_->setWindowModality(Qt::WindowModal);
  connect(&model_, &AppModel::showOnboardingChanged, guide_, [this] {
    if (!model_.showOnboarding() && guide_) guide_->close();
  });
  guide_->open();
}

void BrindletApp::showFeedback() {
  showEditor();
  auto* sheet = new FeedbackView({.endpoint = Feedback::endpoint(*defaults_, feedbackURL),
                                  .supportEmail = Feedback::supportEmail(supportEmail),
                                  .appDescription = Feedback::appDescription(""),
                                  .systemDescription = Feedback::systemDescription(),
                                  .send = sendFeedback},
                                 editor_.get());
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  AppModel* model = &model_;
  connect(sheet, &QDialog::finished, this, [model] { model->editor().setShowFeedback(false); });
  sheet->open();
}

void BrindletApp::showSettings() {
  followAppearance();
  if (!settings_) settings_ = std::make_unique<SettingsWindow>();
  bringForward(*settings_);
}

}  // namespace brindlet
