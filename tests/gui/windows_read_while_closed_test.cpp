// The windows to assistive technology while they close: a screen reader asks for each object's
// children by index with the count it read while the window showed, and every object of the
// editor and settings windows answers for the children it has now.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "gui/gui_application.h"
#include "gui/kit/scroll_area_accessible.h"
#include "gui/scenes/brindlet_app.h"
#include "gui/windows/editor_window.h"

namespace brindlet {
namespace {

struct Read {
  QPointer<QObject> object;
  QAccessibleInterface* described;
  int children;
  std::string path;
};

// Every object under `described` that has an object of its own, with its count of children.
void readTree(QAccessibleInterface* described, std::string path, std::vector<Read>& read) {
  if (described == nullptr || described->object() == nullptr) return;
  path += described->object()->metaObject()->className();
  const int children = described->childCount();
  read.push_back({described->object(), described, children, path});
  for (int index = 0; index < children; ++index) {
    readTree(described->child(index), path + "[" + std::to_string(index) + "]/", read);
  }
}

// Asks each object read for every child it had: none past the children it has now.
void expectAnswersForTheChildrenNow(const std::vector<Read>& read) {
  for (const Read& object : read) {
    if (object.object == nullptr) continue;  // gone with the window's close
    const int now = object.described->childCount();
    for (int index = now; index < object.children; ++index) {
      EXPECT_EQ(object.described->child(index), nullptr) << object.path << " child " << index << " of " << now;
    }
  }
}

class WindowsReadWhileClosed : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() {
    testing::ensureGuiApplication();
    Kit::describeScrollAreas();
  }
};

TEST_F(WindowsReadWhileClosed, EveryObjectAnswersForTheChildrenItHasNow) {
  Macro macro;
  macro.name = "Read Aloud";
  Step timer;
  timer.type = "startTimer";
  timer.params = {{"name", Value("Tea")}, {"amount", Value(5)}, {"unit", Value("minutes")}};
  macro.actions = {timer};
  saveInOrder({macro});
  AppModel& app = start();
  ASSERT_TRUE(until([&] { return app.macros().size() == 1; }));
  app.editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = macro.id});
  BrindletApp scenes(app, app.defaults(), serviceThread());
  scenes.showEditor();
  scenes.showSettings();
  std::vector<QWidget*> windows{scenes.editor()};
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window != scenes.editor()) windows.push_back(window);
  }
  ASSERT_GE(windows.size(), 2U) << "the editor and settings windows";
  for (QWidget* window : windows) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    std::vector<Read> read;
    readTree(QAccessible::queryAccessibleInterface(window), {}, read);
    ASSERT_GT(read.size(), 20U) << window->objectName().toStdString();
    window->close();
    QCoreApplication::processEvents();
    expectAnswersForTheChildrenNow(read);
  }
}

}  // namespace
}  // namespace brindlet
