// The text cursor blinks only while a window of the application is active.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include "gui/gui_application.h"
#include "gui/kit/cursor_blink.h"

namespace brindlet {
namespace {

bool activated(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

TEST(KitCursorBlink, TheCursorBlinksOnlyWhileAWindowOfTheApplicationIsActive) {
  testing::ensureGuiApplication();
  QStyleHints* hints = QGuiApplication::styleHints();
  QLineEdit field;
  ASSERT_TRUE(activated(field));
  const int flashTime = hints->cursorFlashTime();
  ASSERT_GT(flashTime, 0);
  Kit::blinkOnlyWhenActive(*qApp);
  Kit::blinkOnlyWhenActive(*qApp);  // once is enough
  EXPECT_EQ(hints->cursorFlashTime(), flashTime);

  field.hide();
  QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
  EXPECT_EQ(hints->cursorFlashTime(), 0);
  ASSERT_TRUE(activated(field));
  QTRY_COMPARE(hints->cursorFlashTime(), flashTime);
}

}  // namespace
}  // namespace brindlet
