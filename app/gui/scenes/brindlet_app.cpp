#include "gui/scenes/brindlet_app.h"

#include <QApplication>
#include <QGuiApplication>

#include <string>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "console/output.h"
#include "core/extras/gallery.h"
#include "gui/extras/new_macro_sheet.h"
#include "gui/extras/onboarding_view.h"
#include "gui/extras/quick_run_controller.h"

namespace brindlet {

namespace {

// The release notes' address for "What's New"; none unless the build names one.
constexpr const char* changelog = BRINDLET_CHANGELOG_URL;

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

void BrindletApp::showSettings() {
  followAppearance();
  if (!settings_) settings_ = std::make_unique<SettingsWindow>();
  bringForward(*settings_);
}

}  // namespace brindlet
