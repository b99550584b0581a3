// A column and a row without margins; emptying a layout: its widgets and nested layouts go, at
// once or once the event loop is back.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "gui/gui_application.h"
#include "gui/kit/layouts.h"

namespace brindlet {
namespace {

// A window's own layout gets the style's margins; the kit's get none, and the style's spacing
// unless they are given one.
TEST(KitLayouts, ColumnsAndRowsHaveNoMarginsAndTheSpacingGiven) {
  testing::ensureGuiApplication();
  QWidget plain, spaced, styled, row;
  const QVBoxLayout* byHand = new QVBoxLayout(&plain);
  ASSERT_NE(byHand->contentsMargins(), QMargins());
  EXPECT_EQ(Kit::column(&spaced, 7)->spacing(), 7);
  const QVBoxLayout* column = Kit::column(&styled);
  EXPECT_EQ(column->contentsMargins(), QMargins());
  EXPECT_EQ(column->spacing(), byHand->spacing());
  const QHBoxLayout* line = Kit::row(&row, 0);
  EXPECT_EQ(line->contentsMargins(), QMargins());
  EXPECT_EQ(line->spacing(), 0);
}

// A column holding a label, a row (a label, a column of one label, a stretch) and a spacing.
struct NestedColumn {
  QWidget holder;
  QVBoxLayout* column = new QVBoxLayout(&holder);
  std::vector<QPointer<QWidget>> widgets;
  std::vector<QPointer<QLayout>> nested;

  NestedColumn() {
    auto* row = new QHBoxLayout();
    auto* inner = new QVBoxLayout();
    column->addWidget(add(new QLabel(QStringLiteral("top"), &holder)));
    row->addWidget(add(new QLabel(QStringLiteral("left"), &holder)));
    inner->addWidget(add(new QPushButton(QStringLiteral("deep"), &holder)));
    row->addLayout(inner);
    row->addStretch();
    column->addLayout(row);
    column->addSpacing(4);
    nested = {row, inner};
  }

  QWidget* add(QWidget* widget) {
    widgets.emplace_back(widget);
    return widget;
  }
  bool anyWidgetLeft() const {
    return std::any_of(widgets.begin(), widgets.end(), [](const QPointer<QWidget>& w) { return !w.isNull(); });
  }
  bool anyNestedLeft() const {
    return std::any_of(nested.begin(), nested.end(), [](const QPointer<QLayout>& l) { return !l.isNull(); });
  }
};

TEST(KitLayouts, ClearDeletesTheWidgetsOfEveryNestedLayoutAtOnce) {
  testing::ensureGuiApplication();
  NestedColumn shown;
  Kit::clear(*shown.column);
  EXPECT_EQ(shown.column->count(), 0);
  EXPECT_FALSE(shown.anyNestedLeft());
  EXPECT_FALSE(shown.anyWidgetLeft());
  EXPECT_TRUE(shown.holder.findChildren<QWidget*>().isEmpty());
  shown.column->addWidget(new QLabel(QStringLiteral("again"), &shown.holder));
  EXPECT_EQ(shown.column->count(), 1);
}

// A refill that answers a click of one of the widgets it removes.
TEST(KitLayouts, ClearLaterKeepsTheWidgetsUntilTheEventLoopIsBack) {
  testing::ensureGuiApplication();
  NestedColumn shown;
  auto* deep = static_cast<QPushButton*>(shown.widgets.back().data());
  bool stillThere = false;
  QObject::connect(deep, &QPushButton::clicked, deep, [&] {
    Kit::clearLater(*shown.column);
    stillThere = shown.column->count() == 0 && !shown.anyNestedLeft() && deep->text() == QStringLiteral("deep");
  });
  deep->click();
  EXPECT_TRUE(stillThere);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.anyWidgetLeft(); }, 1000));
}

}  // namespace
}  // namespace brindlet
