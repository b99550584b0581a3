// The windows as a screen reader and the keyboard meet them: the settings window is a frame and
// Quick Run a dialog (not nameless fillers), Ctrl+F goes to "Search macros" from anywhere in the
// editor and Ctrl+, opens the settings.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/app_fixture.h"
#include "gui/extras/quick_run_controller.h"
#include "gui/gui_application.h"
#include "gui/scenes/brindlet_app.h"
#include "stores/user_defaults.h"

namespace brindlet {
namespace {

// Gives the visible top-level window with that object name, or null. A window that exists but is
// hidden counts as not open, which lets the tests use null for "not opened yet".
QWidget* shownWindow(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name && window->isVisible()) return window;
  }
  return nullptr;
}

class WindowReach : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  // Starts the model and builds the application's windows over it. The onboarding flag is set
  // before BrindletApp receives the defaults, so it finds it from the start. The tests call this
  // first, since it also fills app.
  BrindletApp& open() {
    auto defaults = std::make_shared<UserDefaults>(support / "defaults.json");
    defaults->set("hasOnboarded", Value(true));
    app = &start();
    scenes = std::make_unique<BrindletApp>(*app, defaults, serviceThread());
    return *scenes;
  }

  // Not owned: it points at the model start() returned.
  AppModel* app = nullptr;
  // Being the derived class's member, it is destroyed before AppFixture's own members.
  std::unique_ptr<BrindletApp> scenes;
};

TEST_F(WindowReach, SettingsIsAFrameAndQuickRunADialog) {
  open().showSettings();
  QWidget* settings = shownWindow(QStringLiteral("settings"));
  ASSERT_NE(settings, nullptr);
  // Role and name are read through Qt's accessibility interface, which is where a screen reader
  // gets them.
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(settings);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Settings"));

  QuickRunController quickRun(*app, true);
  quickRun.show();
  ASSERT_NE(quickRun.panel(), nullptr);
  QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(quickRun.panel());
  EXPECT_EQ(dialog->role(), QAccessible::Dialog);
  EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Quick Run"));
  quickRun.close();
}

TEST_F(WindowReach, CtrlFGoesToTheSearchAndCtrlCommaOpensTheSettings) {
  open().showEditor();
  QWidget* editor = shownWindow(QStringLiteral("editor"));
  ASSERT_NE(editor, nullptr);
  // A widget has the focus only while its window is active, so the focus checks below would fail
  // without this wait.
  editor->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  auto* search = editor->findChild<QLineEdit*>(QStringLiteral("sidebar-search"));
  ASSERT_NE(search, nullptr);
  // Gives Ctrl+F something to select; with an empty field the selection check would have nothing
  // to show.
  search->setText(QStringLiteral("Say"));
  QWidget* elsewhere = editor->findChild<QWidget*>(QStringLiteral("sidebar-new-macro"));
  ASSERT_NE(elsewhere, nullptr);
  // The focus starts away from the search, so finding it there later is the shortcut's doing.
  elsewhere->setFocus();
  ASSERT_TRUE(until([&] { return elsewhere->hasFocus(); }));
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Find);
  EXPECT_TRUE(until([&] { return search->hasFocus(); }));
  EXPECT_EQ(search->selectedText(), QStringLiteral("Say"));  // typed over at once

  // Shows that the settings aren't open yet, so the window found afterwards comes from the
  // shortcut.
  EXPECT_EQ(shownWindow(QStringLiteral("settings")), nullptr);
  QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+,")));
  EXPECT_TRUE(until([] { return shownWindow(QStringLiteral("settings")) != nullptr; }));
}

}  // namespace
}  // namespace brindlet
