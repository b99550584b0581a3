// The text cursor blinks only while a window of the application is active.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>

#include "gui/gui_application.h"
#include "gui/kit/cursor_blink.h"

namespace brindlet {
namespace {

// The desktop tells the application's state as the platform does, through its signal.
TEST(KitCursorBlink, TheCursorBlinksOnlyWhileAWindowOfTheApplicationIsActive) {
  testing::ensureGuiApplication();
  QStyleHints* hints = QGuiApplication::styleHints();
  const int flashTime = hints->cursorFlashTime();
  ASSERT_GT(flashTime, 0);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
  Kit::blinkOnlyWhenActive(*qApp);
  Kit::blinkOnlyWhenActive(*qApp);  // once is enough

  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(hints->cursorFlashTime(), 0);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(hints->cursorFlashTime(), flashTime);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
  EXPECT_EQ(hints->cursorFlashTime(), 0);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(hints->cursorFlashTime(), flashTime);
}

}  // namespace
}  // namespace brindlet
