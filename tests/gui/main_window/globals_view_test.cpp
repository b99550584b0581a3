// The global variables page over a real application object, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "app/app_fixture.h"
#include "gui/gui_application.h"
#include "core/main_window/globals_model.h"
#include "gui/main_window/globals_column.h"
#include "gui/main_window/globals_row.h"
#include "gui/main_window/globals_view.h"
#include "stores/json_file.h"

namespace brindlet {
namespace {

class GlobalsViewTest : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
};

TEST_F(GlobalsViewTest, AddRetypeAndRemoveAGlobal) {
  AppModel& app = start();
  GlobalsView view(app);
  view.show();
  auto* pages = view.findChild<QStackedWidget*>();
  auto* name = view.findChild<QLineEdit*>(QStringLiteral("newName"));
  auto* value = view.findChild<QLineEdit*>(QStringLiteral("newValue"));
  auto* add = view.findChild<QPushButton*>(QStringLiteral("add"));
  EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("empty"));
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("page-title"))->text(), "Global Variables");
  EXPECT_FALSE(add->isEnabled());

  QTest::keyClicks(name, QStringLiteral("my count"));
  EXPECT_FALSE(add->isEnabled());
  name->clear();
  QTest::keyClicks(name, QStringLiteral("count"));
  EXPECT_TRUE(add->isEnabled());
  QTest::keyClicks(value, QStringLiteral("3.50"));
  QTest::keyClick(value, Qt::Key_Return);
  EXPECT_TRUE(name->text().isEmpty());
  EXPECT_TRUE(value->text().isEmpty());

  QWidget* row = nullptr;
  ASSERT_TRUE(until([&] { return (row = view.findChild<QWidget*>(QStringLiteral("global-count"))) != nullptr; }));
  EXPECT_EQ(app.globals().values().at("count"), Value(3.5));
  auto* field = row->findChild<QLineEdit*>();
  EXPECT_EQ(field->text(), QStringLiteral("3.5"));
  EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("globals"));

  // Typing and leaving stores nothing; Return stores, a word that isn't a finite number as text.
  // The values stored reach the view in the order asked: once the one Return stored is there,
  // one the leaving had stored would have come first.
  std::vector<Value> counts;
  const QMetaObject::Connection stored = QObject::connect(
      &app.globals(), &GlobalVariables::valuesChanged, [&] { counts.push_back(app.globals().values().at("count")); });
  field->setText(QStringLiteral("7"));
  name->setFocus();
  EXPECT_EQ(app.globals().values().at("count"), Value(3.5));
  field->setText(QStringLiteral("nan"));
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_TRUE(until([&] { return app.globals().values().at("count") == Value("nan"); }));
  QObject::disconnect(stored);
  EXPECT_EQ(counts, std::vector<Value>{Value("nan")});
  EXPECT_EQ(field->text(), QStringLiteral("nan"));

  QTest::keyClicks(name, QStringLiteral("count"));
  EXPECT_FALSE(add->isEnabled());  // taken
  QTest::mouseClick(row->findChild<QToolButton*>(), Qt::LeftButton);
  ASSERT_TRUE(until([&] { return app.globals().values().empty(); }));
  EXPECT_EQ(view.model().rowCount(), 0);
  EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("global-count")), nullptr);
  EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("empty"));
  EXPECT_TRUE(add->isEnabled());
}

TEST_F(GlobalsViewTest, ValuesOfAnyLengthAreShownAndKeptWhole) {
  AppModel& app = start();
  const std::string stored(100003, 'x');
  app.globals().set("long", Value(stored));
  ASSERT_TRUE(until([&] { return app.globals().values().contains("long"); }));
  GlobalsView view(app);
  view.show();
  auto* field = view.findChild<QWidget*>(QStringLiteral("global-long"))->findChild<QLineEdit*>();
  // Its beginning is shown until the field takes the focus, which puts the whole text in.
  EXPECT_EQ(field->text(), QString(GlobalRow::previewCharacters, QLatin1Char('x')) + QStringLiteral("\u2026"));
  QSignalSpy changes(&app.globals(), &GlobalVariables::valuesChanged);
  QTest::keyClick(field, Qt::Key_Return);
  QFocusEvent focusIn(QEvent::FocusIn);
  QApplication::sendEvent(field, &focusIn);
  EXPECT_EQ(field->text().size(), 100003);

  // Return without typing gives back the value stored: nothing changes.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(app.globals().values().at("long"), Value(stored));

  // A long paste into the add bar is added whole: the one change, after what Return would have
  // stored.
  QTest::keyClicks(view.findChild<QLineEdit*>(QStringLiteral("newName")), QStringLiteral("pasted"));
  auto* value = view.findChild<QLineEdit*>(QStringLiteral("newValue"));
  value->insert(QString(2000000, QLatin1Char('y')));
  QTest::keyClick(value, Qt::Key_Return);
  ASSERT_TRUE(until([&] { return app.globals().values().contains("pasted"); }));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(app.globals().values().at("long"), Value(stored));
  EXPECT_EQ(app.globals().values().at("pasted"), Value(std::string(2000000, 'y')));
}

// Rows are made for the globals in view only, whatever their number: scrolling makes the others
// and lets go of those scrolled past, except the one being edited, which keeps its draft.
TEST_F(GlobalsViewTest, OnlyTheRowsInViewAreMade) {
  Value::Dict many;
  const auto nameOf = [](int i) { return "g" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i); };
  for (int i = 0; i < 2000; ++i) many.emplace(nameOf(i), Value(i));
  ASSERT_TRUE(JsonFile::write(files().engine.globals, Value(many), {}));
  AppModel& app = start();
  ASSERT_TRUE(until([&] { return app.globals().values().size() == 2000; }));
  GlobalsView view(app);
  view.resize(600, 400);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  GlobalsColumn& column = view.column();
  const auto made = [&] {
    return view.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^global-"))).size();
  };
  const std::size_t screenful = made();
  EXPECT_GT(screenful, 0u);
  EXPECT_LT(screenful, 40u);
  ASSERT_NE(column.row("g0000"), nullptr);

  auto* field = column.row("g0001")->findChild<QLineEdit*>();
  field->setFocus();
  ASSERT_TRUE(until([&] { return field->hasFocus(); }));
  field->setText(QStringLiteral("draft"));
  column.verticalScrollBar()->setValue(column.verticalScrollBar()->maximum());
  ASSERT_NE(column.row("g1999"), nullptr);
  EXPECT_EQ(column.row("g0000"), nullptr);
  EXPECT_EQ(column.row("g0001"), field->parent());
  EXPECT_EQ(field->text(), QStringLiteral("draft"));
  EXPECT_LE(made(), screenful + 1);

  // A change reaches the row shown; a global removed takes its row away.
  app.globals().set("g1999", Value("new"));
  ASSERT_TRUE(until([&] { return column.row("g1999")->findChild<QLineEdit*>()->text() == QStringLiteral("new"); }));
  app.globals().remove("g1998");
  ASSERT_TRUE(until([&] { return column.row("g1998") == nullptr && view.model().rowCount() == 1999; }));
  EXPECT_EQ(column.row("g1999")->y(), column.row("g1997")->y() + column.rowHeight());
}

}  // namespace
}  // namespace brindlet
