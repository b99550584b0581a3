// The quick-run palette's content on screen: the arrows, Return, Escape and a click on a row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "gui/extras/quick_run_view.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

// Puts three macros in a QuickRunModel and shows a QuickRunView over it, with callbacks that
// record the ids run and count the requests to close. The tests send keys to the search field or
// click a row, then read the model's selection and those two records. Closing is only counted, so
// the view stays up and a test can go on after Escape. The model is declared before the view that
// is built on it, and the records before both.
struct Palette {
  Palette() {
    for (const char* name : {"Say Hello", "Disk Space Check", "Dark Mode"}) {
      Macro macro;
      macro.name = name;
      macros.push_back(macro);
    }
    model.setMacros(macros, Registry());
    view.show();
  }
  QLineEdit* search() { return view.findChild<QLineEdit*>(QStringLiteral("search")); }

  std::vector<Macro> macros;
  std::vector<Uuid> ran;
  int closed = 0;
  QuickRunModel model{[](const Uuid&) { return false; }};
  QuickRunView view{model, [this](const Uuid& id) { ran.push_back(id); }, [this] { ++closed; }};
};

TEST(QuickRunView, ArrowsMoveTheSelectionAndReturnRunsItThenCloses) {
  testing::ensureGuiApplication();
  Palette p;
  QTest::keyClick(p.search(), Qt::Key_Down);
  QTest::keyClick(p.search(), Qt::Key_Down);
  QTest::keyClick(p.search(), Qt::Key_Down);
  QTest::keyClick(p.search(), Qt::Key_Up);
  // Starting from row 0, the Downs give 1, then 2, and the third has to stay on 2, the last of
  // three rows, for the Up to end on 1. A selection that wrapped round to 0 would not end there.
  EXPECT_EQ(p.model.selected(), 1);
  QTest::keyClick(p.search(), Qt::Key_Return);
  EXPECT_EQ(p.ran, std::vector<Uuid>{p.macros[1].id});
  EXPECT_EQ(p.closed, 1);
}

TEST(QuickRunView, TypingRanksAndReturnWithoutMatchesDoesNothing) {
  testing::ensureGuiApplication();
  Palette p;
  // Moves the selection off the first row, so that finding it at 0 after typing shows that new
  // words put it back on the best match.
  QTest::keyClick(p.search(), Qt::Key_Down);
  QTest::keyClicks(p.search(), QStringLiteral("dm"));
  EXPECT_EQ(p.model.selected(), 0);
  EXPECT_EQ(p.model.index(0).data().toString(), QStringLiteral("Dark Mode"));
  // Adds to what is already in the field, which now reads "dmzz", the words the message quotes.
  QTest::keyClicks(p.search(), QStringLiteral("zz"));
  auto* empty = p.view.findChild<QLabel*>(QStringLiteral("emptyMessage"));
  EXPECT_TRUE(empty->isVisible());
  EXPECT_EQ(empty->text(), QStringLiteral("No macro matches \u201Cdmzz\u201D."));
  QTest::keyClick(p.search(), Qt::Key_Return);
  EXPECT_TRUE(p.ran.empty());
  EXPECT_EQ(p.closed, 0);
  QTest::keyClick(p.search(), Qt::Key_Escape);
  EXPECT_EQ(p.closed, 1);
  EXPECT_TRUE(p.ran.empty());
}

TEST(QuickRunView, AClickOnARowRunsThatMacro) {
  testing::ensureGuiApplication();
  Palette p;
  auto* list = p.view.findChild<QListView*>(QStringLiteral("macros"));
  // An item view takes its mouse events on the viewport, and visualRect gives coordinates in it.
  // With nothing typed the rows keep the order the macros were given in, so row 2 is macros[2].
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(p.model.index(2)).center());
  EXPECT_EQ(p.ran, std::vector<Uuid>{p.macros[2].id});
  EXPECT_EQ(p.closed, 1);
}

}  // namespace
}  // namespace brindlet
