// The global variables page over a real application object, on the offscreen platform.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "app/app_fixture.h"
#include "gui/gui_application.h"
#include "core/main_window/globals_model.h"
#include "gui/main_window/globals_view.h"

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
  EXPECT_EQ(field->text().size(), 100003);

  // Return without typing gives back the value stored: nothing changes.
  QSignalSpy changes(&app.globals(), &GlobalVariables::valuesChanged);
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

}  // namespace
}  // namespace brindlet
