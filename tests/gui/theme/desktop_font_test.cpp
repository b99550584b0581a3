// The desktop sets the text size: with its font larger or smaller than usual, the cards' and the
// sidebar's words are drawn at that size, and their rows grow or shrink to hold them; the
// sidebar and the item picker grow with the text, so that a name is cut no more at a larger size.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QListView>
#include <QTest>
#include <QTreeView>

#include "gui/application_font.h"
#include "gui/drawn_text.h"
#include "gui/gui_application.h"
#include "gui/kit/item_picker.h"
#include "gui/main_window/main_window_view.h"
#include "gui/main_window/sidebar_view.h"
#include "gui/snapshot/preview_session.h"
#include "gui/theme/fonts.h"
#include "support/posted_events.h"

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

// How many characters of each name the widget draws: all of them, or those before the "…".
std::vector<int> shownLengths(QWidget& widget, const QStringList& names) {
  const std::vector<testing::DrawnText> drawn = testing::drawnTexts(widget);
  std::vector<int> lengths;
  for (const QString& name : names) {
    int shown = 0;
    for (const testing::DrawnText& text : drawn) {
      if (text.text == name) shown = static_cast<int>(name.size());
      if (text.text.endsWith(QChar(0x2026)) && name.startsWith(text.text.chopped(1))) {
        shown = static_cast<int>(text.text.size()) - 1;
      }
    }
    lengths.push_back(shown);
  }
  return lengths;
}

struct Fitted {
  int sidebarWidth = 0;
  std::vector<int> sidebarNames;
  int pickerWidth = 0;
  std::vector<int> pickerNames;
};

const QStringList longNames{QStringLiteral("Tell Me When a Macro Fails"),
                            QStringLiteral("Back Up the Photos Folder Every Friday Evening"), QStringLiteral("Say Hello")};

// The window's sidebar and an item picker as they fit the text: made at `madeAt` points, shown
// at `shownAt`.
Fitted fitted(const QString& family, qreal madeAt, qreal shownAt) {
  testing::ApplicationFont desktop(family, madeAt);
  std::vector<Macro> macros;
  std::vector<PickerItem> items;
  for (const QString& name : longNames) {
    Macro macro;
    macro.name = name.toStdString();
    macros.push_back(macro);
    items.push_back({.id = name.toStdString(), .name = name.toStdString(), .summary = "Does it", .icon = "bolt",
                     .category = "Flow"});
  }
  PreviewSession session(macros);
  session.model().session().setShowOnboarding(false);
  MainWindowView window(session.model(), session.views());
  window.resize(1120, 740);
  window.show();
  ItemPicker picker(items, [](const std::string&) {});
  picker.show();
  if (shownAt != madeAt) {
    QFont font(family);
    font.setPointSizeF(shownAt);
    Theme::setApplicationFont(font);
  }
  testing::runPostedEvents();
  auto* sidebar = window.findChild<QTreeView*>(QStringLiteral("sidebar-list"));
  auto* list = picker.findChild<QListView*>(QStringLiteral("items"));
  return {.sidebarWidth = window.sidebar().width(),
          .sidebarNames = shownLengths(*sidebar->viewport(), longNames),
          .pickerWidth = picker.width(),
          .pickerNames = shownLengths(*list->viewport(), longNames)};
}

TEST(DesktopFont, TheSidebarAndThePickerGrowWithTheTextSoNamesAreCutNoMore) {
  testing::ensureGuiApplication();
  for (const QString& family : testing::installedDesktopFamilies()) {
    SCOPED_TRACE(family.toStdString());
    const Fitted usual = fitted(family, 10, 10);
    ASSERT_GT(usual.sidebarNames.front(), 0) << "the sidebar draws no such name";
    ASSERT_GT(usual.pickerNames.front(), 0) << "the picker draws no such name";
    // Made at 14 points, and made at 10 with the desktop's font changed to 14 while it shows.
    for (const Fitted& larger : {fitted(family, 14, 14), fitted(family, 10, 14)}) {
      EXPECT_GE(larger.sidebarWidth, usual.sidebarWidth * 13 / 10);
      EXPECT_GE(larger.pickerWidth, usual.pickerWidth * 13 / 10);
      for (std::size_t name = 0; name < usual.sidebarNames.size(); ++name) {
        SCOPED_TRACE(longNames[static_cast<qsizetype>(name)].toStdString());
        EXPECT_GE(larger.sidebarNames[name], usual.sidebarNames[name]);
        EXPECT_GE(larger.pickerNames[name], usual.pickerNames[name]);
      }
    }
  }
}

}  // namespace
}  // namespace brindlet
