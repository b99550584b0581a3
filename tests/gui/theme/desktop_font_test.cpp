// The desktop sets the text size: with its font larger or smaller than usual, the cards' and the
// sidebar's words are drawn at that size, and their rows grow or shrink to hold them.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QTest>
#include <QTreeView>

#include "gui/application_font.h"
#include "gui/drawn_text.h"
#include "gui/gui_application.h"
#include "gui/main_window/main_window_view.h"
#include "gui/snapshot/preview_session.h"
#include "gui/theme/fonts.h"

namespace brindlet {
namespace {

Macro withAStep() {
  Macro macro;
  macro.name = "Morning Notes";
  Step step;
  step.type = "writeFile";
  step.name = "write1";
  step.params = {{"path", Value("~/notes.txt")}, {"contents", Value("Good morning")}};
  macro.actions = {step};
  return macro;
}

// The size in pixels of the words drawn that read `text`; 0 when none does.
int drawnSize(const std::vector<testing::DrawnText>& texts, const QString& text) {
  for (const testing::DrawnText& drawn : texts) {
    if (drawn.text == text) return QFontInfo(drawn.font).pixelSize();
  }
  return 0;
}

TEST(DesktopFont, TheCardsAndTheSidebarDrawTheirWordsAtTheDesktopsSize) {
  testing::ensureGuiApplication();
  for (const QString& family : testing::installedDesktopFamilies()) {
    for (const qreal points : {14.0, 8.0}) {
      testing::ApplicationFont desktop(family, points);
      const int desktopPixels = QFontInfo(QApplication::font()).pixelSize();
      const std::string where = family.toStdString() + " at " + std::to_string(points) + " pt";
      PreviewSession session({withAStep()});
      AppModel& app = session.model();
      app.session().setShowOnboarding(false);
      app.editor().setSelection(SidebarItem{SidebarItem::Kind::macro, app.macros().front().id});
      MainWindowView window(app, session.views());
      window.resize(1120, 740);
      window.show();
      QCoreApplication::processEvents();

      auto* card = window.findChild<QWidget*>(QStringLiteral("cardHeader"));
      ASSERT_NE(card, nullptr) << where;
      ASSERT_TRUE(QTest::qWaitFor([&] { return card->height() >= card->sizeHint().height(); })) << where;
      EXPECT_EQ(drawnSize(testing::drawnTexts(*card), QStringLiteral("Write File")), desktopPixels) << where;

      auto* sidebar = window.findChild<QTreeView*>(QStringLiteral("sidebar-list"));
      ASSERT_NE(sidebar, nullptr) << where;
      EXPECT_EQ(drawnSize(testing::drawnTexts(*sidebar->viewport()), QStringLiteral("Morning Notes")), desktopPixels)
          << where;
      const QModelIndexList rows = sidebar->model()->match(sidebar->model()->index(0, 0), Qt::DisplayRole,
                                                           QStringLiteral("Morning Notes"), 1, Qt::MatchRecursive);
      ASSERT_EQ(rows.size(), 1) << where;
      EXPECT_GE(sidebar->visualRect(rows.front()).height(),
                QFontMetrics(Theme::font(Theme::TextStyle::body)).height() + 2) << where;
    }
  }
}

}  // namespace
}  // namespace brindlet
