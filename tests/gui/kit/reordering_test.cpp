// Dragging to reorder: a session reports its end once, after its drag is gone however it went;
// a drop target takes only what it accepts.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "gui/gui_application.h"
#include "gui/kit/reordering.h"
#include "support/posted_events.h"

namespace brindlet {
namespace {

TEST(ReorderingSession, ReportsItsEndOnceAfterItIsGone) {
  testing::ensureGuiApplication();
  int ended = 0;
  {
    // Torn down with its window, as when the window closes mid-drag.
    auto window = std::make_unique<QWidget>();
    auto* session = new Reordering::Session(window.get());
    session->onEnd = [&] { ++ended; };
    window.reset();
    EXPECT_EQ(ended, 0) << "never during the destruction";
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(ended, 1);
  // Without an end to report, nothing happens.
  delete new Reordering::Session();
  QCoreApplication::processEvents();
  EXPECT_EQ(ended, 1);
}

TEST(ReorderingSession, ADragThatIsCancelledEndsOnce) {
  testing::ensureGuiApplication();
  QWidget source;
  source.show();
  int ended = 0;
  // Escape cancels the drag while it runs.
  QTimer::singleShot(50, &source, [] {
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key_Escape);
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
  });
  Reordering::drag(source, {.text = "id", .onEnd = [&] { ++ended; }});
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ended == 1; }));
  testing::runPostedEvents();
  EXPECT_EQ(ended, 1);
}

TEST(ReorderingTarget, TakesOnlyWhatItAccepts) {
  testing::ensureGuiApplication();
  QMimeData text;
  text.setText(QStringLiteral("3F2A"));
  for (const bool accepts : {true, false}) {
    int entered = 0, dropped = 0;
    const Reordering::Target target{.accepts = accepts, .entered = [&] { ++entered; }, .dropped = [&] { ++dropped; }};
    QDragEnterEvent enter(QPoint(1, 1), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(target.handle(&enter));
    QDragMoveEvent move(QPoint(2, 2), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    target.handle(&move);
    QDropEvent drop(QPointF(2, 2), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    target.handle(&drop);
    EXPECT_EQ(enter.isAccepted(), accepts);
    EXPECT_EQ(move.isAccepted(), accepts);
    EXPECT_EQ(drop.isAccepted(), accepts);
    EXPECT_EQ(entered, accepts ? 1 : 0);
    EXPECT_EQ(dropped, accepts ? 1 : 0);
  }
  // Something that isn't text is turned away even by a list that takes drags.
  QMimeData picture;
  picture.setData(QStringLiteral("image/png"), "png");
  int entered = 0;
  const Reordering::Target target{.accepts = true, .entered = [&] { ++entered; }, .dropped = {}};
  QDragEnterEvent enter(QPoint(1, 1), Qt::MoveAction, &picture, Qt::LeftButton, Qt::NoModifier);
  target.handle(&enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_EQ(entered, 0);
}

}  // namespace
}  // namespace brindlet
