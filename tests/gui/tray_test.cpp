// The tray and the windows over a real application object, drawn on the offscreen platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/start_up_findings.h"
#include "fake_desktop.h"
#include "gui/mark/mark.h"
#include "gui/menu_entry.h"
#include "gui/shown_text.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"
#include "gui/scenes/brindlet_app.h"
#include "gui/tray/tray.h"
#include "gui_application.h"
#include "base/atomic_file.h"
#include "exchange/macro_exchange.h"
#include "plugins/plugin_protocol.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::AppFixture;
using testing::menuEntry;

std::vector<std::string> texts(const QMenu& menu) {
  std::vector<std::string> out;
  for (const QAction* action : menu.actions()) {
    out.push_back(action->isSeparator() ? "---" : action->text().toStdString());
  }
  return out;
}

// The submenu whose title starts so.
const QMenu* submenu(const QMenu& menu, const QString& start) {
  for (const QAction* action : menu.actions()) {
    if (action->menu() != nullptr && action->text().startsWith(start)) return action->menu();
  }
  return nullptr;
}

// The menu bar's menu with that title.
const QMenu* menu(const QMainWindow& window, const QString& title) {
  for (const QAction* action : window.menuBar()->actions()) {
    if (action->menu() != nullptr && action->text() == title) return action->menu();
  }
  return nullptr;
}

class TrayTest : public AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  void SetUp() override {
    Step timer;
    timer.type = "startTimer";
    timer.name = "timer1";
    timer.params = {{"name", Value("Tea")}, {"amount", Value(5)}, {"unit", Value("minutes")}};
    brew.name = "Brew";
    brew.allowsLinks = true;
    brew.folder = "Kitchen";
    brew.actions = {timer};
    pinned.name = "Morning";
    pinned.isPinned = true;
    MacroStore store(files().macros);
    store.save(pinned);
    store.save(brew);
  }

  // The running application's one settings store, as the windows are given it.
  const std::shared_ptr<UserDefaults>& defaults() { return model->defaults(); }

  Macro brew;
  Macro pinned;
};

// The icon put up before the application object existed is the tray's: it gets the menu at once,
// filled, and no second icon is made.
TEST_F(TrayTest, TakesOverTheIconShownAtStart) {
  AppModel& app = start();
  auto shown = std::make_unique<QSystemTrayIcon>(Mark::menuBarImage(false, false, Qt::black));
  const QSystemTrayIcon* icon = shown.get();
  Tray tray(app, {}, defaults(), nullptr, std::move(shown));
  EXPECT_EQ(tray.icon(), icon);
  EXPECT_EQ(icon->contextMenu(), &tray.menu());
  EXPECT_NE(menuEntry(tray.menu(), "Kitchen"), nullptr);
  EXPECT_EQ(icon->toolTip(), "Brindlet");
  tray.show();
  EXPECT_EQ(tray.icon(), icon);
}

// The panel follows the desktop's colour scheme: the icon is drawn for it, whatever appearance
// the windows were given, and again when the desktop changes its scheme.
TEST_F(TrayTest, TheIconIsDrawnForTheDesktopsSchemeNotTheWindowsAppearance) {
  AppModel& app = start();
  testing::FakeDesktop desktop;
  // At four times the 18-point design: a pixel inside the plain face, and one on the paused ring.
  const auto inkAt = [](const Tray& tray, QPoint point) {
    return tray.icon()->icon().pixmap(72, 72).toImage().convertToFormat(QImage::Format_ARGB32).pixel(point);
  };
  const auto face = [&](const Tray& tray) { return inkAt(tray, QPoint(30, 36)); };
  const auto ring = [&](const Tray& tray) { return inkAt(tray, QPoint(8, 36)); };
  const QRgb darkInk = Theme::color(Theme::Semantic::primaryText, Theme::Appearance::light).rgba();
  const QRgb lightInk = Theme::color(Theme::Semantic::primaryText, Theme::Appearance::dark).rgba();
  Theme::apply(Theme::Appearance::dark);
  Tray tray(app, {}, defaults(), nullptr, std::make_unique<QSystemTrayIcon>(), &desktop);
  app.session().setPaused(true);
  ASSERT_TRUE(until([&] { return tray.toolTip() == "Brindlet, paused"; }));
  EXPECT_EQ(ring(tray), darkInk);
  desktop.set(true, false);
  EXPECT_EQ(ring(tray), lightInk);
  Theme::apply(Theme::Appearance::light);
  EXPECT_EQ(ring(tray), lightInk);
  app.session().setPaused(false);
  ASSERT_TRUE(until([&] { return tray.toolTip() == "Brindlet"; }));
  EXPECT_EQ(face(tray), lightInk);
}

TEST_F(TrayTest, MenuIconAndTooltipFollowTheModel) {
  AppModel& app = start();
  Tray tray(app, {}, defaults());
  ASSERT_TRUE(until([&] { return menuEntry(tray.menu(), "Kitchen") != nullptr; }));
  EXPECT_EQ(texts(tray.menu()), (std::vector<std::string>{"Morning", "---", "Kitchen", "---", "Quick Run\u2026",
                                                          "Pause All Triggers", "Open Editor\u2026", "Settings\u2026",
                                                          "---", "Quit Brindlet"}));
  EXPECT_EQ(tray.toolTip(), "Brindlet");

  app.open({PluginProtocol::runLink(brew)});
  ASSERT_TRUE(until([&] { return submenu(tray.menu(), "Tea: ") != nullptr; }));
  EXPECT_EQ(texts(tray.menu()).front().substr(0, 23), "Tea: 5 min left, until ");
  EXPECT_EQ(texts(*submenu(tray.menu(), "Tea: ")), (std::vector<std::string>{"Stop Timer", "Started by Brew"}));
  ASSERT_TRUE(until([&] { return app.timers().countdown().has_value(); }));
  EXPECT_TRUE(until([&] { return tray.toolTip() == "Brindlet \u00B7 " + QString::fromStdString(*app.timers().countdown()); }))
      << tray.toolTip().toStdString();
  defaults()->set("showTimerInMenuBar", Value(false));

  app.agents().note(TriggerEvent("plugin:claude-code.needsYou", {{"session", Value("s1")}, {"project", Value("shop")}},
                             std::chrono::system_clock::now()));
  ASSERT_TRUE(until([&] { return texts(tray.menu()).front() == "Waiting for you"; }));
  EXPECT_FALSE(tray.menu().actions().front()->isEnabled());
  EXPECT_EQ(tray.toolTip(), "Brindlet, an agent is waiting for you");

  // Choosing the pause item pauses; the menu shows it checked once rebuilt.
  menuEntry(tray.menu(), "Pause All Triggers")->trigger();
  EXPECT_TRUE(app.session().isPaused());
  ASSERT_TRUE(until([&] { return tray.toolTip() == "Brindlet, paused, an agent is waiting for you"; }));
  EXPECT_TRUE(menuEntry(tray.menu(), "Pause All Triggers")->isChecked());
  menuEntry(tray.menu(), "Pause All Triggers")->trigger();
  EXPECT_FALSE(app.session().isPaused());

  menuEntry(*submenu(tray.menu(), "Tea: "), "Stop Timer")->trigger();
  ASSERT_TRUE(until([&] { return app.timers().running().empty(); }));
  EXPECT_TRUE(until([&] { return tray.menu().actions().front()->text() == "Waiting for you"; }));
}

// A click on the icon shows the menu; a middle click opens the editor window.
TEST_F(TrayTest, AClickShowsTheMenuAndAMiddleClickOpensTheEditor) {
  AppModel& app = start();
  int editorOpened = 0;
  auto shown = std::make_unique<QSystemTrayIcon>(Mark::menuBarImage(false, false, Qt::black));
  QSystemTrayIcon* icon = shown.get();
  Tray tray(app, {.openEditor = [&] { ++editorOpened; }}, defaults(), nullptr, std::move(shown));
  Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&tray.menu()));
  EXPECT_EQ(editorOpened, 0);
  tray.menu().close();
  Q_EMIT icon->activated(QSystemTrayIcon::MiddleClick);
  EXPECT_EQ(editorOpened, 1);
  EXPECT_FALSE(tray.menu().isVisible());
}

// The icon asks for attention while an agent or an offered macro waits, and no longer once the
// person has answered.
TEST_F(TrayTest, NeedsAttentionWhileAnAgentOrAnOfferWaits) {
  AppModel& app = start();
  Tray tray(app, {}, defaults());
  EXPECT_FALSE(tray.needsAttention());
  app.agents().note(TriggerEvent("plugin:claude-code.needsYou", {{"session", Value("s1")}, {"project", Value("shop")}},
                                 std::chrono::system_clock::now()));
  EXPECT_TRUE(tray.needsAttention());
  app.agents().attend(app.agents().activity().waiting.front());
  EXPECT_FALSE(tray.needsAttention());

  testing::TempDir shared;
  const std::filesystem::path file = shared / "shared.brindlet";
  AtomicFile::write(file, MacroExchange::exportMacro(brew));
  app.offers().offerImport(file);
  ASSERT_TRUE(until([&] { return app.offers().pendingImport().has_value(); }));
  EXPECT_TRUE(tray.needsAttention());
  app.offers().decide(*app.offers().pendingImport(), false);
  EXPECT_FALSE(tray.needsAttention());
}

TEST_F(TrayTest, ChoosingAMacroRunsItByHand) {
  AppModel& app = start();
  BrindletApp scenes(app, defaults(), serviceThread());
  ASSERT_TRUE(until([&] { return menuEntry(scenes.tray().menu(), "Morning") != nullptr; }));
  menuEntry(scenes.tray().menu(), "Morning")->trigger();
  ASSERT_TRUE(until([&] { return app.lastRun(pinned.id).has_value(); }));
  EXPECT_EQ(app.lastRun(pinned.id)->trigger, "Manual");
  EXPECT_FALSE(app.lastRun(brew.id).has_value());
}

TEST_F(TrayTest, ChangesAfterTheEditorOpensCanBeUndoneFromItsEditMenu) {
  AppModel& app = start();
  BrindletApp scenes(app, defaults(), serviceThread());
  ASSERT_TRUE(until([&] { return app.macros().size() == 2; }));
  const std::vector<Macro> original = app.macros();
  std::vector<Macro> renamed = original;
  renamed[0].name = "Renamed";
  // Before there is a window, changes aren't recorded.
  app.setMacros(renamed);
  app.setMacros(original);

  scenes.showEditor();
  const QMenu* edit = menu(*scenes.editor(), "&Edit");
  ASSERT_NE(edit, nullptr);
  QAction* undo = edit->actions().at(0);
  EXPECT_FALSE(undo->isEnabled());
  app.setMacros(renamed);
  EXPECT_EQ(undo->text(), "Undo Edit Macro");
  undo->trigger();
  EXPECT_EQ(app.macros(), original);
  edit->actions().at(1)->trigger();
  EXPECT_EQ(app.macros().front().name, "Renamed");
}

// Records the addresses handed to the system's default handler.
class OpenedLinks : public QObject {
  Q_OBJECT

 public:
  OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
  ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  std::vector<std::string> links;

 public Q_SLOTS:
  void open(const QUrl& url) { links.push_back(url.toString().toStdString()); }
};

TEST_F(TrayTest, WhatsNewOpensTheReleaseNotesWhenTheBuildNamesThem) {
  EditorWindow editor({.changelog = "https://example.org/brindlet/releases"});
  const QMenu* help = menu(editor, "&Help");
  ASSERT_NE(help, nullptr);
  QAction* whatsNew = help->actions().back();
  ASSERT_EQ(whatsNew->text(), "What's New");
  OpenedLinks opened;
  whatsNew->trigger();
  EXPECT_EQ(opened.links, std::vector<std::string>{"https://example.org/brindlet/releases"});
}

TEST_F(TrayTest, WithoutATrayTheEditorOpensOnceAndStaysOne) {
  AppModel& app = start();
  BrindletApp scenes(app, defaults(), serviceThread());
  ::testing::internal::CaptureStderr();
  scenes.start();
  // Qt may add words of its own about the missing tray.
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::HasSubstr("There's no system tray to show Brindlet's menu in, so its editor window opens instead.\n"));
  ASSERT_TRUE(until([&] { return scenes.editor() != nullptr && scenes.editor()->isVisible(); }));
  EditorWindow* editor = scenes.editor();
  EXPECT_EQ(editor->objectName(), "editor");
  EXPECT_EQ(editor->windowTitle(), "Brindlet");
  // Its icon is the application's mark: the face at the centre, at the sizes panels ask for.
  for (const int side : {16, 32, 48}) {
    const QImage icon = editor->windowIcon().pixmap(side, side).toImage();
    ASSERT_EQ(icon.size(), QSize(side, side));
    EXPECT_EQ(icon.pixel(side * 490 / 1024, side * 490 / 1024), Mark::faceColour) << side;
  }
  EXPECT_EQ(editor->minimumSize(), QSize(860, 520));
  EXPECT_EQ(editor->size(), QSize(1120, 740));

  editor->close();
  scenes.showEditor();
  EXPECT_EQ(scenes.editor(), editor);
  EXPECT_TRUE(editor->isVisible());

  // The main menu's commands: New Macro asks for the sheet; no "What's New" without an address.
  std::vector<std::string> items;
  for (const QAction* menu : editor->menuBar()->actions()) {
    for (const QAction* action : menu->menu()->actions()) {
      if (!action->isSeparator()) {
        items.push_back(action->text().toStdString() + " " + action->shortcut().toString().toStdString());
      }
    }
  }
  EXPECT_EQ(items, (std::vector<std::string>{"New Macro Ctrl+N", "Import Macro\u2026 Ctrl+Shift+I",
                                             "Export Macro\u2026 Ctrl+Shift+E", "Settings\u2026 Ctrl+,",
                                             "Quit Brindlet Ctrl+Q", "Undo Ctrl+Z",
                                             "Redo Ctrl+Shift+Z", "Welcome Guide ", "Send Feedback\u2026 "}));
  editor->menuBar()->actions().front()->menu()->actions().front()->trigger();
  EXPECT_TRUE(app.editor().showNewMacro());
}

// The window a start opens (here, with no tray) waits for what start-up finds, and shows with all
// of it in its alert: the New Mail trigger the monitors can't watch among it.
TEST_F(TrayTest, TheWindowAStartOpensShowsOnceStartUpHasToldWhatItFound) {
  MacroStore(files().macros).save(testing::startedByMail());
  moreServices = testing::withMonitors();
  testing::HeldServices held(serviceThread());
  AppModel& app = start();
  BrindletApp scenes(app, defaults(), serviceThread());
  ::testing::internal::CaptureStderr();
  scenes.start();
  ::testing::internal::GetCapturedStderr();
  QTest::qWait(200);
  EXPECT_TRUE(scenes.editor() == nullptr || !scenes.editor()->isVisible());
  held.release();
  ASSERT_TRUE(until([&] { return scenes.editor() != nullptr && scenes.editor()->isVisible(); }));
  const auto alert = [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() == "problems-alert" && window->isVisible()) return qobject_cast<QMessageBox*>(window);
    }
    return static_cast<QMessageBox*>(nullptr);
  };
  ASSERT_TRUE(until([&] { return alert() != nullptr; }));
  EXPECT_TRUE(testing::informativeText(*alert()).contains(QString::fromStdString(MailMonitor::unavailableSentence())));
}

TEST_F(TrayTest, TheApplicationObjectCanAskForTheEditor) {
  AppModel& app = start();
  BrindletApp scenes(app, defaults(), serviceThread());
  EXPECT_EQ(scenes.editor(), nullptr);
  app.showEditor();
  ASSERT_NE(scenes.editor(), nullptr);
  EXPECT_TRUE(scenes.editor()->isVisible());
}

// Draws the tray's menu and the tray icon's four forms into the build folder, for a person to
// look at.
TEST_F(TrayTest, DrawsTheMenuAndTheMarksToPictures) {
  AppModel& app = start();
  Tray tray(app, {}, defaults());
  app.open({PluginProtocol::runLink(brew)});
  app.agents().note(TriggerEvent("plugin:claude-code.needsYou", {{"session", Value("s1")}, {"project", Value("shop")}},
                             std::chrono::system_clock::now()));
  ASSERT_TRUE(until([&] {
    return submenu(tray.menu(), "Tea: ") != nullptr && texts(tray.menu()).front() == "Waiting for you";
  }));
  tray.menu().adjustSize();
  const QString folder = QStringLiteral(BRINDLET_BINARY_DIR "/");
  EXPECT_TRUE(tray.menu().grab().save(folder + "tray-menu.png"));

  // Plain, paused, waiting and both, at 18 points and four times that, on the palette's window.
  QImage strip(4 * 100, 100, QImage::Format_ARGB32_Premultiplied);
  strip.fill(QApplication::palette().color(QPalette::Window));
  {
    QPainter painter(&strip);
    int x = 0;
    for (const auto& [paused, waiting] : {std::pair(false, false), std::pair(true, false), std::pair(false, true),
                                          std::pair(true, true)}) {
      const QIcon icon = Mark::menuBarImage(paused, waiting, QApplication::palette().color(QPalette::WindowText));
      icon.paint(&painter, QRect(x + 4, 4, 18, 18));
      icon.paint(&painter, QRect(x + 24, 24, 72, 72));
      x += 100;
    }
  }
  EXPECT_TRUE(strip.save(folder + "tray-marks.png"));
}

}  // namespace
}  // namespace brindlet

#include "tray_test.moc"
