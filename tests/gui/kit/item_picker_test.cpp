// The item picker on screen: typing filters the rows and headings, Return picks the first row shown,
// a query without matches says so, and the add button's popup closes before the pick is heard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include "core/kit/item_picker_model.h"
#include "gui/application_font.h"
#include "gui/gui_application.h"
#include "gui/popups_gone.h"
#include "gui/kit/item_picker.h"
#include "gui/kit/picker_row_delegate.h"
#include "gui/theme/fonts.h"
#include "gui/theme/appearance.h"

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
  EXPECT_EQ(picked, std::vector<std::string>{"if"});
  search->setText(QStringLiteral(" zz "));
  EXPECT_TRUE(nothing->isVisible());
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(nothing->text(), QStringLiteral("Nothing matches \u201C zz \u201D"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(picked.size(), 1U);
}

// The row Return adds is the first row shown, whatever the items' order: it is the current,
// chosen row; Down goes on into the rows from it.
TEST(ItemPicker, TheRowReturnAddsIsShownAsCurrentAndDownEntersTheRows) {
  testing::ensureGuiApplication();
  std::vector<std::string> picked;
  ItemPicker picker(items(), [&](const std::string& id) { picked.push_back(id); });
  picker.show();
  auto* search = picker.findChild<QLineEdit*>(QStringLiteral("search"));
  auto* list = picker.findChild<QListView*>(QStringLiteral("items"));
  search->setFocus();
  QTest::keyClicks(search, QStringLiteral("runs"));
  ASSERT_EQ(rows(*list), QStringList({"Flow", "If", "Scripts", "Run Shell Script"}));
  EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("If"));
  EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));

  QTest::keyClick(search, Qt::Key_Down);
  EXPECT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("Run Shell Script"));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(picked, std::vector<std::string>{"shell"});
  search->clear();
  EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("Open App"));
}

// An entry's name and summary each get their font's height, one under the other, in a row as
// tall as they need, in the desktops' usual fonts at 100, 150 and 200 % of the usual size.
TEST(ItemPicker, AnEntrysNameAndSummaryDontOverlapInAnyDesktopFontOrSize) {
  testing::ensureGuiApplication();
  for (const QString& family : testing::installedDesktopFamilies()) {
    for (const qreal points : {10.0, 15.0, 20.0}) {
      testing::ApplicationFont desktop(family, points);
      ItemPicker picker(items(), [](const std::string&) {});
      picker.show();
      auto* list = picker.findChild<QListView*>(QStringLiteral("items"));
      const QModelIndex entry = list->model()->index(1, 0);
      const QRect row = list->visualRect(entry);
      const auto layout = PickerRowDelegate::entryLayout(row);
      const std::string where = family.toStdString() + " " + std::to_string(points);
      EXPECT_FALSE(layout.title.intersects(layout.summary)) << where;
      EXPECT_GE(layout.title.height(), QFontMetrics(Theme::font(Theme::TextStyle::body)).height()) << where;
      EXPECT_GE(layout.summary.height(), QFontMetrics(Theme::font(Theme::TextStyle::caption)).height()) << where;
      EXPECT_TRUE(row.contains(layout.title) && row.contains(layout.summary)) << where;
      EXPECT_TRUE(row.contains(layout.badge)) << where;
    }
  }
}

// The tint under the pointer fades in on the row it enters and out on the row it leaves, at once
// when motion is reduced.
TEST(ItemPicker, TheRowUnderThePointerFadesItsTintInAndOut) {
  testing::ensureGuiApplication();
  ItemPicker picker(items(), [](const std::string&) {});
  picker.show();
  auto* list = picker.findChild<QListView*>(QStringLiteral("items"));
  QWidget* rows = list->viewport();
  // Neither is the current row, which is drawn tinted as the one Return adds.
  const QModelIndex script = list->model()->index(5, 0), branch = list->model()->index(3, 0);
  // How far the row's ground, left of its badge, stands off the heading's.
  const auto tintOf = [&](const QModelIndex& row) {
    const QImage drawn = rows->grab().toImage();
    const QColor ground = drawn.pixelColor(7, list->visualRect(list->model()->index(0, 0)).center().y());
    const QColor fill = drawn.pixelColor(7, list->visualRect(row).center().y());
    return std::abs(fill.red() - ground.red()) + std::abs(fill.green() - ground.green()) +
           std::abs(fill.blue() - ground.blue());
  };
  const auto pointAt = [&](const QModelIndex& row) {
    const QPoint at = list->visualRect(row).center();
    QMouseEvent move(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rows, &move);
  };
  // Takes the running fades to this share of their time.
  const auto easeTo = [&](double share) {
    for (auto* fade : rows->findChildren<QVariantAnimation*>(QStringLiteral("fade"))) {
      if (fade->state() == QAbstractAnimation::Running) fade->setCurrentTime(static_cast<int>(fade->duration() * share));
    }
  };

  Theme::setReduceMotion(true);
  pointAt(script);
  const int full = tintOf(script);
  EXPECT_GT(full, 20) << "tinted at once";
  pointAt(branch);
  EXPECT_EQ(tintOf(script), 0);
  EXPECT_EQ(tintOf(branch), full);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(rows, &leave);
  EXPECT_EQ(tintOf(branch), 0);

  Theme::setReduceMotion(false);
  pointAt(script);
  EXPECT_EQ(tintOf(script), 0) << "the fade starts from nothing";
  easeTo(0.5);
  EXPECT_GT(tintOf(script), 0);
  EXPECT_LT(tintOf(script), full);
  easeTo(1);
  EXPECT_EQ(tintOf(script), full);
  pointAt(branch);
  easeTo(0.5);
  EXPECT_GT(tintOf(script), 0) << "the row left fades out";
  EXPECT_LT(tintOf(script), full);
  EXPECT_GT(tintOf(branch), 0);
  EXPECT_LT(tintOf(branch), full);
  easeTo(1);
  EXPECT_EQ(tintOf(script), 0);
  EXPECT_EQ(tintOf(branch), full);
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
  ASSERT_TRUE(testing::popupsGone());
  QTest::mouseClick(&add, Qt::LeftButton);
  ASSERT_NE(add.popup(), nullptr);
  EXPECT_TRUE(add.popup()->findChild<QLineEdit*>(QStringLiteral("search"))->text().isEmpty());
}

// A picker of more entries than it shows opens at its top, its first heading in view; so does one
// whose query leaves few, whatever the list showed before.
TEST(AddButton, OpensAtTheTopWithTheFirstHeadingShown) {
  testing::ensureGuiApplication();
  std::vector<PickerItem> many;
  for (const char* category : {"Apps", "Files", "Web"}) {
    for (int i = 0; i < 12; ++i) {
      const std::string name = std::string(category) + " step " + std::to_string(i);
      many.push_back({.id = name, .name = name, .summary = "Does a thing", .icon = "gear", .category = category});
    }
  }
  AddButton add("Add Action", [&] { return many; }, [](const std::string&) {});
  add.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
  for (const char* query : {"", "web step 1"}) {
    SCOPED_TRACE(query);
    ASSERT_TRUE(testing::popupsGone());
    QTest::mouseClick(&add, Qt::LeftButton);
    ASSERT_NE(add.popup(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(add.popup()));
    auto* list = add.popup()->findChild<QListView*>(QStringLiteral("items"));
    auto* search = add.popup()->findChild<QLineEdit*>(QStringLiteral("search"));
    search->setText(QString::fromLatin1(query));
    QTest::qWait(0);
    const QModelIndex heading = list->model()->index(0, 0);
    ASSERT_TRUE(heading.data(ItemPickerModel::HeadingRole).toBool());
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(heading))) << list->visualRect(heading).y();
    EXPECT_EQ(list->currentIndex().row(), 1);
    add.popup()->close();
  }
}

// The popup, which Qt leaves out of the application's windows for assistive technology, is the
// add button's child there while it shows: a screen reader reaches its search field and list.
TEST(AddButton, ItsOpenPopupIsReachedFromTheButtonsWindow) {
  testing::ensureGuiApplication();
  QWidget window;
  auto* add = new AddButton("Add Step", items, [](const std::string&) {}, &window);
  window.show();
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(add);
  ASSERT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  EXPECT_EQ(button->childCount(), 0);
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return add->popup() != nullptr && add->popup()->isVisible(); }));
  ASSERT_EQ(button->childCount(), 1);
  QAccessibleInterface* popup = button->child(0);
  EXPECT_EQ(popup->role(), QAccessible::Pane);
  EXPECT_EQ(popup->text(QAccessible::Name), QStringLiteral("Add Step"));
  EXPECT_EQ(popup->parent(), button);
  EXPECT_EQ(button->indexOfChild(popup), 0);
  QAccessibleInterface* search = QAccessible::queryAccessibleInterface(add->popup()->findChild<QLineEdit*>(QStringLiteral("search")));
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(add->popup()->findChild<QListView*>(QStringLiteral("items")));
  // Up from the field and the list to the window, as a screen reader walks to say where it is.
  for (QAccessibleInterface* inside : {search, list}) {
    QAccessibleInterface* up = inside;
    while (up != nullptr && up->object() != &window) up = up->parent();
    EXPECT_NE(up, nullptr) << inside->text(QAccessible::Name).toStdString();
  }
  add->popup()->close();
  ASSERT_TRUE(testing::popupsGone());
  EXPECT_EQ(button->childCount(), 0);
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
    ASSERT_TRUE(testing::popupsGone());
  }
}

}  // namespace
}  // namespace brindlet
