// A scroll area to assistive technology: a screen reader asks for its children by index with a
// count it read before, and the area answers for the children it has now, whatever took its
// scroll bars away.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

#include "gui/gui_application.h"
#include "gui/kit/scroll_area_accessible.h"

namespace brindlet {
namespace {

// Runs before a test queries an interface, because QAccessible keeps the one it first made for an
// object and a later description would not replace it.
void describedAsTheApplicationDoes() {
  testing::ensureGuiApplication();
  Kit::describeScrollAreas();
}

// One way for an area to lose its bars: make builds an area that shows both, and takeBarsAway
// changes it once it is on screen.
struct BarsGo {
  const char* how;
  std::function<std::unique_ptr<QAbstractScrollArea>()> make;
  std::function<void(QAbstractScrollArea&)> takeBarsAway;
};

// Content of 2000 by 2000 in an area later sized 200 by 200 needs both bars. The corner widget
// adds a child beyond the viewport and the bars. The area owns both widgets.
std::unique_ptr<QAbstractScrollArea> overflowing() {
  auto area = std::make_unique<QScrollArea>();
  auto* content = new QWidget;
  content->resize(2000, 2000);
  area->setWidget(content);
  area->setCornerWidget(new QWidget);
  return area;
}

// There is no content here, so the policies alone bring the bars out and turning them off is
// enough to take them away.
std::unique_ptr<QAbstractScrollArea> barsAlwaysOn() {
  auto area = std::make_unique<QAbstractScrollArea>();
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return area;
}

TEST(ScrollAreaAccessible, AnswersForTheChildrenItHasNowWhenItsBarsGo) {
  describedAsTheApplicationDoes();
  const BarsGo cases[] = {
      {"its window closes", overflowing, [](QAbstractScrollArea& area) { area.window()->hide(); }},
      {"its content fits", overflowing,
       [](QAbstractScrollArea& area) { static_cast<QScrollArea&>(area).widget()->resize(20, 20); }},
      {"its bars are turned off", barsAlwaysOn,
       [](QAbstractScrollArea& area) {
         area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
       }},
  };
  for (const BarsGo& bars : cases) {
    SCOPED_TRACE(bars.how);
    const std::unique_ptr<QAbstractScrollArea> area = bars.make();
    area->resize(200, 200);
    area->show();
    // The bars are laid out as the area is shown, so the children are counted only after it is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(area.get());
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->role(), QAccessible::Client);
    // Stands for the count a screen reader read earlier and goes on using after the bars have
    // gone.
    const int before = described->childCount();
    ASSERT_GE(before, 3) << "the viewport and both bars' boxes";
    EXPECT_EQ(described->child(0)->object(), area->viewport());
    EXPECT_EQ(described->child(1)->object(), area->horizontalScrollBar()->parentWidget());
    EXPECT_EQ(described->child(2)->object(), area->verticalScrollBar()->parentWidget());
    // Kept across the change: the bar's box is hidden, not deleted, so the interface can still be
    // asked about.
    QAccessibleInterface* bar = described->child(2);

    bars.takeBarsAway(*area);
    // Lets posted layout work run, so the new count is taken after the area has settled.
    QCoreApplication::processEvents();
    const int now = described->childCount();
    ASSERT_LT(now, before);
    // Goes one index past the old count. With 4 children before and 1 now, index 0 must give a
    // child that maps back to 0, and 1 to 4 must give null.
    for (int index = 0; index < before + 1; ++index) {
      QAccessibleInterface* child = described->child(index);
      if (index < now) {
        ASSERT_NE(child, nullptr) << index;
        EXPECT_EQ(described->indexOfChild(child), index);
      } else {
        EXPECT_EQ(child, nullptr) << index;
      }
    }
    EXPECT_EQ(described->child(-1), nullptr);
    EXPECT_EQ(described->indexOfChild(bar), -1) << "a bar that went";
    EXPECT_EQ(described->indexOfChild(nullptr), -1);
  }
}

// A list view is a scroll area too, so the description for plain areas must leave it alone, or a
// reader would lose its role and its table of items.
TEST(ScrollAreaAccessible, ListsKeepTheirOwnDescription) {
  describedAsTheApplicationDoes();
  QListView list;
  QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(described->role(), QAccessible::List);
  EXPECT_NE(described->tableInterface(), nullptr);
}

}  // namespace
}  // namespace brindlet
