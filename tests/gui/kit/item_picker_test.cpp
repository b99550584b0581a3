// The item picker on screen: typing filters the rows and headings, Return picks the first match,
// a query without matches says so, and the add button's popup closes before the pick is heard.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTest>

#include "gui/gui_application.h"
#include "gui/kit/item_picker.h"

namespace brindlet {
namespace {

std::vector<PickerItem> items() {
  return {
      {.id = "shell", .name = "Run Shell Script", .summary = "Runs a script", .icon = "terminal", .category = "Scripts"},
      {.id = "openApp", .name = "Open App", .summary = "Opens an app", .icon = "macwindow", .category = "Apps"},
      {.id = "if", .name = "If", .summary = "Runs steps when", .icon = "arrow.triangle.branch", .category = "Flow"},
  };
}

QStringList rows(QListView& list) {
  QStringList shown;
  for (int row = 0; row < list.model()->rowCount(); ++row) shown << list.model()->index(row, 0).data().toString();
  return shown;
}

TEST(ItemPicker, FiltersAsThePersonTypesAndReturnPicksTheFirstMatch) {
  testing::ensureGuiApplication();
  std::vector<std::string> picked;
  ItemPicker picker(items(), [&](const std::string& id) { picked.push_back(id); });
  picker.show();
  auto* search = picker.findChild<QLineEdit*>(QStringLiteral("search"));
  auto* list = picker.findChild<QListView*>(QStringLiteral("items"));
  auto* nothing = picker.findChild<QLabel*>(QStringLiteral("nothingMatches"));
  EXPECT_EQ(rows(*list), QStringList({"Apps", "Open App", "Flow", "If", "Scripts", "Run Shell Script"}));
  QTest::keyClicks(search, QStringLiteral(" RUNS"));
  EXPECT_EQ(rows(*list), QStringList({"Flow", "If", "Scripts", "Run Shell Script"}));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(picked, std::vector<std::string>{"shell"});
  search->setText(QStringLiteral(" zz "));
  EXPECT_TRUE(nothing->isVisible());
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(nothing->text(), QStringLiteral("Nothing matches \u201C zz \u201D"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(picked.size(), 1U);
}

TEST(AddButton, ClosesItsPopupBeforeThePickIsHeard) {
  testing::ensureGuiApplication();
  bool popupGone = false;
  std::string chosen;
  AddButton* button = nullptr;
  AddButton add("Add Step", items, [&](const std::string& id) {
    chosen = id;
    popupGone = button->popup() == nullptr || !button->popup()->isVisible();
  });
  button = &add;
  add.show();
  QTest::mouseClick(&add, Qt::LeftButton);
  ASSERT_NE(add.popup(), nullptr);
  auto* search = add.popup()->findChild<QLineEdit*>(QStringLiteral("search"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }));
  QTest::keyClicks(search, QStringLiteral("open"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(chosen, "openApp");
  EXPECT_TRUE(popupGone);
  // Each opening starts with an empty query.
  QTest::qWait(10);
  QTest::mouseClick(&add, Qt::LeftButton);
  ASSERT_NE(add.popup(), nullptr);
  EXPECT_TRUE(add.popup()->findChild<QLineEdit*>(QStringLiteral("search"))->text().isEmpty());
}

// Near the screen's bottom the popup opens over the button; elsewhere under it. Either way it
// stays on the screen.
TEST(AddButton, OpensUpwardWhenThereIsNoRoomBelow) {
  testing::ensureGuiApplication();
  AddButton add("Add Step", items, [](const std::string&) {});
  add.resize(add.sizeHint());
  const QRect screen = add.screen()->availableGeometry();
  for (const int top : {screen.top() + 20, screen.bottom() - add.height() - 20}) {
    add.move(screen.left() + 40, top);
    add.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
    QTest::mouseClick(&add, Qt::LeftButton);
    ASSERT_NE(add.popup(), nullptr);
    const QRect popup = add.popup()->geometry();
    const QRect button(add.mapToGlobal(QPoint()), add.size());
    EXPECT_TRUE(screen.contains(popup)) << top;
    EXPECT_FALSE(popup.intersects(button)) << top << ": " << popup.y() << "+" << popup.height() << " over the button at "
                                           << button.y();
    EXPECT_EQ(popup.top() > button.top(), top < screen.center().y()) << top;
    add.popup()->close();
    QTest::qWait(10);  // a popup that just closed lets the next click through
  }
}

}  // namespace
}  // namespace brindlet
