#include "gui/scenes/brindlet_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "console/output.h"
#include "gui/kit/file_manager.h"
#include "gui/mark/mark.h"
#include "gui/fields/item_image.h"
#include "gui/main_window/main_window_view.h"
#include "root/composition.h"
#include "root/linux_system_services.h"
#include "core/main_thread_executor.h"
#include "gui/extras/quick_run_controller.h"

namespace brindlet {

namespace {

// This build's version; empty when the project names none.
constexpr const char* buildVersion = BRINDLET_VERSION;
// The release notes' address for "What's New"; none unless the build names one.
constexpr const char* changelog = BRINDLET_CHANGELOG_URL;
// Where feedback goes, and the address offered instead; none unless the build names them.
constexpr const char* feedbackURL = BRINDLET_FEEDBACK_URL;
constexpr const char* supportEmail = BRINDLET_SUPPORT_EMAIL;

// Posts the note on a thread of its own (through the HTTP module, loaded on the first request)
// and hands the outcome back to the main thread. The thread holds the client until the send
// ends. Nothing cancels it; the request's own limit ends it.
void sendFeedback(FeedbackDraft draft, std::string endpoint, std::function<void(FeedbackResult)> done) {
  std::shared_ptr<HttpClient> http = Composition::systemServices()->http;
  std::thread([http = std::move(http), draft = std::move(draft), endpoint = std::move(endpoint),
               done = std::move(done)] {
    asio::io_context context;
    FeedbackResult result = FeedbackResult::failed;
    asio::co_spawn(context, Feedback::send(*http, draft, endpoint, buildVersion),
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

// Ends every sheet open over any of the application's windows, as closing it does (a review
// stays undecided), until none is left.
void closeSheets() {
  for (bool ended = true; ended;) {
    ended = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* sheet = qobject_cast<QDialog*>(window);
      if (sheet == nullptr || !sheet->isVisible() || sheet->windowModality() != Qt::WindowModal) continue;
      sheet->done(QDialog::Rejected);
      ended = true;
    }
  }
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
                         std::unique_ptr<QSystemTrayIcon> trayIcon, QObject* parent)
    : QObject(parent),
      model_(model),
      editorState_(model.editor()),
      session_(model.session()),
      shortcuts_(model.shortcuts()),
      defaults_(defaults),
      services_(std::move(services)),
      systemDescription_(Feedback::systemDescription()),
      updates_(buildVersion, std::getenv(UpdateService::fakeVariable.data()), *defaults_,
               [](std::string_view line) { console::writeLine(stderr, std::string(line)); }),
      desktop_(Theme::portalPreferences(this)),
      fonts_(Theme::desktopFonts(
          this, [saver = model.saver()](std::function<void()> work) { saver->run(std::move(work)); },
          QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))),
      tray_(model,
            {.run = [&model](const Uuid& id) { model.run(id); },
             .quickRun = [this] { shortcuts_.toggleQuickRun(); },
             .openEditor = [this] { showEditor(); },
             .openSettings = [this] { showSettings(); },
             .installUpdate = [this] { installUpdate(); },
             .quit = [] { QApplication::quit(); }},
            std::move(defaults), this, std::move(trayIcon), desktop_),
      loginItem_(XdgAutostart::standardEntry(), QCoreApplication::applicationFilePath().toStdString()) {
  Theme::followDesktopFont(*fonts_);
  if (const auto& ready = updates_.ready()) tray_.setReadyUpdate(ready->version);
  // Every window, the task list's entry among them, shows the mark.
  QApplication::setWindowIcon(Mark::appIcon());
  // The application object asks for the editor when an import waits for review.
  connect(&model_, &AppModel::editorRequested, this, &BrindletApp::showEditor);
  // Wayland doesn't let a window place itself.
  quickRun_ = new QuickRunController(model_, QGuiApplication::platformName() != QStringLiteral("wayland"), this);
  connect(&shortcuts_, &Shortcuts::quickRunToggled, this, [this] {
    followAppearance();
    quickRun_->toggle();
  });
  // The guide, the gallery and the feedback sheet show over the editor window.
  connect(&session_, &SessionState::showOnboardingChanged, this, [this] {
    if (session_.showOnboarding()) showEditor();
  });
  connect(&editorState_, &EditorState::showFeedbackChanged, this, [this] {
    if (editorState_.showFeedback()) showEditor();
  });
  connect(&editorState_, &EditorState::showNewMacroChanged, this, [this] {
    if (editorState_.showNewMacro()) showEditor();
  });
}

BrindletApp::~BrindletApp() = default;

void BrindletApp::start() {
  // The apps' lists are read now, away from the Qt thread, so the first card drawn finds its app.
  appImages();
  const bool inTray = tray_.show();
  if (!inTray) {
    console::writeLine(stderr, "There's no system tray to show " + std::string(AppInfo::name) +
                               "'s menu in, so its editor window opens instead.");
  }
  // A first start (or one after quitting mid-guide) opens the first-run guide, and a desktop
  // without a tray the editor: once what start-up finds is gathered, so that the problems alert
  // holds all of it when the window first shows.
  if (inTray && !session_.showOnboarding()) return;
  if (session_.startUpGathered()) {
    showEditor();
    return;
  }
  connect(&session_, &SessionState::startUpGatheredChanged, this, &BrindletApp::showEditor, Qt::SingleShotConnection);
}

void BrindletApp::followAppearance() {
  if (appearance_ != nullptr) return;
  appearance_ = new Theme::AppearanceFollower(desktop_, savedAppearance(*defaults_), this);
}

void BrindletApp::showEditor() {
  followAppearance();
  if (!editor_) {
    AppModel* model = &model_;
    editor_ = std::make_unique<EditorWindow>(EditorWindow::Commands{
        .newMacro = [this] { editorState_.setShowNewMacro(true); },
        .importMacro = [model] { model->chooseFileToImport(); },
        .exportMacro = [model] { exportSelected(*model); },
        .settings = [this] { showSettings(); },
        .quit = [] { QApplication::quit(); },
        .welcomeGuide = [this] { session_.setShowOnboarding(true); },
        .sendFeedback = [this] { editorState_.setShowFeedback(true); },
        .changelog = changelog});
    // Changes of the macro list are recorded on the window's undo stack from now on.
    model_.setUndoStack(&editor_->undoStack());
    editor_->setCentralWidget(new MainWindowView(model_, viewServices(), hostedViews(), editor_.get()));
  }
  bringForward(*editor_);
}

const ViewServices& BrindletApp::viewServices() {
  if (!viewServices_) {
    AppImages* images = &appImages();
    SiteIcons* sites = &siteIcons();
    const QPointer<AppModel> model(&model_);
    viewServices_ = ViewServices{
        .apps = images,
        .picture = [images, sites](const ItemPicture::Source& source) { return ItemImage::of(source, *images, sites); },
        .sites = sites,
        .files = model_.fileChooser().get(),
        .playSound = [model](const std::string& sound) {
          if (model) model->lookups().previewSound(sound);
        },
        .findLocation = [model](std::function<void(std::optional<std::string>)> answer) {
          if (model) model->lookups().findLocation(std::move(answer));
        },
        .deviceNames = [model](DeviceKind kind, std::function<void(std::vector<std::string>)> answer) {
          if (model) model->lookups().findDevices(kind, std::move(answer));
        },
        .sendFeedback = sendFeedback,
        .feedbackURL = feedbackURL,
        .supportEmail = supportEmail,
        .systemDescription = systemDescription_};
  }
  return *viewServices_;
}

AppImages& BrindletApp::appImages() {
  if (!appImages_) {
    Composition::AppPorts ports = Composition::linuxAppPorts();
    apps_ = std::make_unique<AppCatalog>(std::move(ports.installed), std::move(ports.running), model_.saver());
    appImages_ = std::make_unique<AppImages>(*apps_);
  }
  return *appImages_;
}

SiteIcons& BrindletApp::siteIcons() {
  if (!siteIcons_) {
    const std::shared_ptr<UserDefaults> defaults = defaults_;
    siteIcons_ = std::make_unique<SiteIcons>(SiteIcons::Setup{
        .executor = MainThreadExecutor(this, asio::query(services_, asio::execution::context)),
        .http = Composition::systemServices()->http,
        .saver = model_.saver(),
        .shown = [defaults] { return defaults->boolValue(GeneralSettings::siteIconsKey, true); }});
    // The setting switched reaches the open cards at once, as an icon arriving does.
    connect(&model_, &AppModel::defaultChanged, siteIcons_.get(), [sites = siteIcons_.get()](const std::string& key) {
      if (key == GeneralSettings::siteIconsKey) Q_EMIT sites->changed();
    });
  }
  return *siteIcons_;
}

HostedViews BrindletApp::hostedViews() {
  return {.openSettings =
              [this](const std::string& tab) {
                defaults_->set("settingsTab", Value(tab));
                showSettings();
              },
          .update = {.currentVersion = updates_.currentVersion(),
                     .ready = updates_.ready(),
                     .changelog = changelog,
                     .restartToUpdate = [this] { installUpdate(); }}};
}

void BrindletApp::installUpdate() {
  closeSheets();
  if (const auto& install = updates_.install()) install();
}

void BrindletApp::showSettings() {
  followAppearance();
  if (!settings_) {
    AppImages* images = viewServices().apps;
    settings_ = std::make_unique<SettingsWindow>(
        *defaults_, SettingsWindow::Sources{
                        .general = &generalSettings(),
                        .model = &model_,
                        .tools = AgentTools::forThisUser(services_, defaults_),
                        .artwork = [images](std::string_view app) { return images->artwork(app); }});
  }
  settings_->showStoredTab();
  bringForward(*settings_);
}

GeneralSettings& BrindletApp::generalSettings() {
  general_ = std::make_unique<GeneralSettings>(
      model_, *defaults_, loginItem_,
      GeneralSettings::Effects{.applyAppearance =
                                   [this](AppearanceChoice choice) {
                                     if (appearance_ != nullptr) appearance_->setChoice(choice);
                                   },
                               .showFolder = showInFileManager},
      GeneralSettings::Versions{.current = updates_.currentVersion(),
                                .ready = updates_.ready() ? std::optional(updates_.ready()->version) : std::nullopt});
  return *general_;
}

}  // namespace brindlet
