#include "gui/scenes/brindlet_app.h"

#include <QApplication>
#include <QCoreApplication>

#include <string>

#include "base/app_info.h"
#include "console/output.h"
#include "gui/settings/accounts_page.h"
#include "gui/settings/file_manager.h"
#include "gui/settings/general_page.h"
#include "gui/settings/permissions_page.h"
#include "gui/settings/plugins_page.h"
#include "gui/editor/macro_editor_view.h"
#include "gui/editor/macro_inspector.h"
#include "gui/main_window/activity_view.h"
#include "gui/main_window/globals_view.h"
#include "gui/main_window/main_window_view.h"
#include "gui/main_window/review_sheet.h"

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

BrindletApp::BrindletApp(AppModel& model, std::shared_ptr<UserDefaults> defaults, asio::any_io_executor services,
                         QObject* parent)
    : QObject(parent),
      model_(model),
      defaults_(defaults),
      services_(std::move(services)),
      tray_(model,
            {.run = [&model](const Uuid& id) { model.run(id); },
             .quickRun = [&model] { model.toggleQuickRun(); },
             .openEditor = [this] { showEditor(); },
             .openSettings = [this] { showSettings(); },
             .installUpdate = {},
             .quit = [] { QApplication::quit(); }},
            std::move(defaults), this),
      loginItem_(XdgAutostart::standardEntry(), QCoreApplication::applicationFilePath().toStdString()) {
  // The application object asks for the editor when an import waits for review.
  connect(&model_, &AppModel::editorRequested, this, &BrindletApp::showEditor);
}

BrindletApp::~BrindletApp() = default;

void BrindletApp::start() {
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
    editor_->setCentralWidget(new MainWindowView(model_, hostedViews(), editor_.get()));
  }
  bringForward(*editor_);
}

HostedViews BrindletApp::hostedViews() {
  if (!editorHosting_) editorHosting_ = std::make_unique<EditorHosting>(model_);
  return {.editor = [this](AppModel& app, const Uuid& id, QWidget* parent) -> QWidget* {
            const std::optional<Binding<Macro>> macro = app.binding(id);
            if (!macro) return new QWidget(parent);
            return new MacroEditorView(app, *macro, editorHosting_->seams(), parent);
          },
          .inspector = [](AppModel& app, const Uuid& id, QWidget* parent) -> QWidget* {
            const std::optional<Binding<Macro>> macro = app.binding(id);
            if (!macro) return new QWidget(parent);
            return new MacroInspector(app, *macro, parent);
          },
          .activity = [](AppModel& app, QWidget* parent) { return new ActivityView(app, parent); },
          .variables = [](AppModel& app, QWidget* parent) { return new GlobalsView(app, parent); },
          .importReview = [](AppModel& app, const PendingImport&,
                             QWidget* window) -> QDialog* { return ReviewSheet::openFor(app, window); },
          .openSettings =
              [this](const std::string& tab) {
                defaults_->set("settingsTab", Value(tab));
                showSettings();
              }};
}

void BrindletApp::showSettings() {
  followAppearance();
  if (!settings_) {
    settings_ = std::make_unique<SettingsWindow>(
        *defaults_, SettingsWindow::Pages{
            .general = [this](QWidget* parent) { return makeGeneralPage(parent); },
            .accounts = [this](QWidget* parent) { return new AccountsPage(model_, parent); },
            .plugins =
                [this](QWidget* parent) {
                  return new PluginsPage(model_, AgentTools::forThisUser(services_, defaults_), parent);
                },
            .permissions = [this](QWidget* parent) { return new PermissionsPage(model_, parent); }});
  }
  settings_->showStoredTab();
  bringForward(*settings_);
}

QWidget* BrindletApp::makeGeneralPage(QWidget* parent) {
  general_ = std::make_unique<GeneralSettings>(
      model_, *defaults_, loginItem_,
      GeneralSettings::Effects{.applyAppearance =
                                   [this](AppearanceChoice choice) {
                                     if (appearance_ != nullptr) appearance_->setChoice(choice);
                                   },
                               .showFolder = showInFileManager});
  return new GeneralPage(*general_, parent);
}

}  // namespace brindlet
