// The activity page over a real application object, on the offscreen platform.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include "app/app_fixture.h"
#include "core/main_window/activity_model.h"
#include "gui/main_window/activity_view.h"
#include "gui/gui_application.h"
#include "gui/ringed.h"
#include "gui/shown_text.h"
#include "gui/theme/colors.h"

namespace brindlet {
namespace {

// Records runs in a started application object and reads back what the activity page shows, draws
// and keeps. Each test builds its own view over the model that start() returns, feeds it records
// from one shared helper and calls publishRuns() before it looks at the list. The first test takes
// rows through opening, closing and clearing; the other two grab the pixels of a run's row to
// judge its selection colours and its focus ring.
class ActivityViewTest : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  // Leaves endedAt unset, so a caller that wants a finished run sets it from startedAt. Fresh ids
  // keep two records made in one test apart.
  static RunRecord ranWithSteps(RunStatus status) {
    RunRecord record;
    record.id = Uuid::random();
    record.macroID = Uuid::random();
    record.macroName = "Morning";
    record.trigger = "Manual";
    record.startedAt = std::chrono::system_clock::now();
    record.status = status;
    StepLog log;
    log.name = "notify";
    log.label = "Say hello";
    log.indent = 1;
    log.message = "Shown";
    log.outputs = {{"text", Value("hi")}};
    // In seconds: the step's row gives it as "4 ms".
    log.duration = 0.004;
    record.steps.push_back(log);
    return record;
  }
};

TEST_F(ActivityViewTest, EmptyUntilARunIsRecordedThenRowsOpenByAClickAndClearKeepsRunningRuns) {
  AppModel& app = start();
  ActivityView view(app);
  view.resize(600, 400);
  view.show();
  auto* clear = view.findChild<QPushButton*>(QStringLiteral("clear"));
  auto* pages = view.findChild<QStackedWidget*>();
  ASSERT_NE(clear, nullptr);
  EXPECT_FALSE(clear->isEnabled());
  EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("empty"));
  EXPECT_TRUE(testing::labelTexts(*pages->currentWidget())
                  .contains(QStringLiteral("Every time a macro runs it's recorded here, with what each step produced.")));

  app.record(ranWithSteps(RunStatus::running));
  RunRecord finished = ranWithSteps(RunStatus::success);
  finished.endedAt = finished.startedAt + std::chrono::milliseconds(12);
  app.record(finished);
  publishRuns();
  EXPECT_TRUE(clear->isEnabled());
  EXPECT_EQ(pages->currentWidget(), &view.list());

  QTreeView& list = view.list();
  // Both runs carry the same step, so the checks on its text hold whichever run the list puts
  // first.
  const QModelIndex first = list.model()->index(0, 0);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(first).center());
  EXPECT_TRUE(list.isExpanded(first));
  const QModelIndex step = list.model()->index(0, 0, first);
  // A step under a closed row has an empty rectangle, so a height shows that it is really laid
  // out.
  EXPECT_GT(list.visualRect(step).height(), 0);
  EXPECT_EQ(step.data().toString(), QStringLiteral("Say hello notify, 4 ms\nShown\ntext = hi"));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(first).center());
  EXPECT_FALSE(list.isExpanded(first));

  QTest::mouseClick(clear, Qt::LeftButton);
  publishRuns();
  // Has to stop the test when it fails, as the next line reads the row at index 0.
  ASSERT_EQ(view.model().rowCount(), 1);
  EXPECT_EQ(view.model().run(view.model().index(0, 0)).status, RunStatus::running);
  EXPECT_TRUE(clear->isEnabled());
}

// A selected run's row is drawn in the highlighted-text colour on the highlight: its name, times
// and status symbol, none of them in the colours of a row at rest.
TEST_F(ActivityViewTest, ASelectedRowDrawsItsTextAndSymbolInTheHighlightedTextColour) {
  AppModel& app = start();
  ActivityView view(app);
  view.resize(600, 400);
  view.show();
  RunRecord failed = ranWithSteps(RunStatus::failed);
  failed.endedAt = failed.startedAt + std::chrono::milliseconds(12);
  app.record(failed);
  publishRuns();
  QTreeView& list = view.list();
  const QModelIndex run = list.model()->index(0, 0);
  list.setCurrentIndex(run);
  // The pixel counts below mean nothing unless the row is drawn as selected.
  ASSERT_TRUE(list.selectionModel()->isSelected(run));
  const QImage drawn = list.viewport()->grab(list.visualRect(run)).toImage();
  const QColor highlight = list.palette().color(QPalette::Highlight);
  const QColor highlighted = list.palette().color(QPalette::HighlightedText);
  // Every pixel lies between the highlight and the highlighted text's colour: none darker, none
  // of another tint.
  int ink = 0, darker = 0, tinted = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor shown = drawn.pixelColor(x, y);
      // The margin of 8 allows for rounding: with a highlight of lightness 100, a pixel at 91
      // counts as darker and one at 92 doesn't.
      if (shown.lightness() < highlight.lightness() - 8) ++darker;
      // Greyish pixels have no dependable hue, so only those with a saturation above 60 are
      // compared.
      if (shown.hsvSaturation() > 60 && std::abs(shown.hsvHue() - highlight.hsvHue()) > 20) ++tinted;
      // Antialiased edges fall between the two colours; only pixels within 19 steps of the text's
      // own lightness count as ink.
      if (std::abs(shown.lightness() - highlighted.lightness()) < 20) ++ink;
    }
  }
  EXPECT_EQ(darker, 0);
  EXPECT_EQ(tinted, 0);
  EXPECT_GT(ink, 10) << "the row's text and symbol";
}

// The current line is ringed while the list has the focus: in the brand colour, or in the
// highlighted text's colour once it is selected and so filled with the brand colour; with the
// focus elsewhere, no ring.
TEST_F(ActivityViewTest, TheCurrentLineIsRingedWhileTheListHasTheFocus) {
  AppModel& app = start();
  ActivityView view(app);
  view.resize(600, 400);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  RunRecord finished = ranWithSteps(RunStatus::success);
  finished.endedAt = finished.startedAt + std::chrono::milliseconds(12);
  app.record(finished);
  publishRuns();
  QTreeView& list = view.list();
  const QModelIndex run = list.model()->index(0, 0);
  // NoUpdate makes the row current without selecting it, so the first ring is checked on an
  // unselected row.
  list.selectionModel()->setCurrentIndex(run, QItemSelectionModel::NoUpdate);
  const auto edge = [&] {
    const QImage drawn = list.viewport()->grab(list.visualRect(run)).toImage();
    // Halfway across and one pixel below the row's top, which is on the ring's line.
    return drawn.pixelColor(drawn.width() / 2, 1);
  };
  const QColor brand = Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(list));
  list.setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
  EXPECT_TRUE(testing::isRingColour(edge(), brand));
  list.selectionModel()->select(run, QItemSelectionModel::ClearAndSelect);
  EXPECT_TRUE(testing::isRingColour(edge(), list.palette().color(QPalette::HighlightedText)));
  // With the selection gone as well, only the focus differs from the first check.
  list.selectionModel()->clearSelection();
  list.clearFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list.hasFocus(); }));
  EXPECT_FALSE(testing::isRingColour(edge(), brand));
}

}  // namespace
}  // namespace brindlet
