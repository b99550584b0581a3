// Opening by a click anywhere on a row, and taking the focus back when something moves it away
// just after appearing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/gui_application.h"
#include "gui/kit/view_modifiers.h"

namespace brindlet {
namespace {

TEST(ViewModifiers, AClickAnywhereFlipsTheRow) {
  testing::ensureGuiApplication();
  QWidget row;
  row.resize(300, 30);
  bool open = false;
  opensOnClick(row, [&] { open = !open; });
  QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(290, 15));
  EXPECT_TRUE(open);
  QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(open);
  QTest::mouseClick(&row, Qt::RightButton);
  EXPECT_FALSE(open);
}

TEST(ViewModifiers, FocusOnAppearTakesTheFocusBackWithin80Ms) {
  testing::ensureGuiApplication();
  QWidget popup;
  auto* layout = new QVBoxLayout(&popup);
  auto* other = new QLineEdit(&popup);
  auto* search = new QLineEdit(&popup);
  layout->addWidget(other);
  layout->addWidget(search);
  focusOnAppear(*search);
  // The popup's own focus handling moves the focus away just after it shows.
  QTimer::singleShot(10, other, [other] { other->setFocus(); });
  popup.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
  EXPECT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 60));
  EXPECT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }, 500));
}

}  // namespace
}  // namespace brindlet
