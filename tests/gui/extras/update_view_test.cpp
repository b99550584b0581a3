// The "Update Ready" sheet: the versions, the notes as points (or the fallback line), the link
// only where the build names one, and its two buttons by mouse and by key.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "gui/brand_filled.h"
#include "gui/extras/update_view.h"
#include "gui/gui_application.h"
#include "gui/switch_appearance.h"
#include "gui/theme/colors.h"

namespace brindlet {
namespace {

// Shows an UpdateView for a move from 1.4.2 to 1.5.0, with the notes and changelog address each
// test chooses. The view reports a restart through a callback, which counts it and ends the
// dialog, so tests read the count, the dialog's visibility and the texts of its named rows. Later
// and Escape have to close the sheet and leave the count at zero.
struct UpdateSheet {
  explicit UpdateSheet(std::vector<ReleaseNotes::Point> notes, std::string changelog = {})
      : view({.currentVersion = "1.4.2",
              .ready = UpdateService::Ready{.version = "1.5.0", .notes = std::move(notes)},
              .changelog = std::move(changelog),
              .restartToUpdate = [this] {
                // The callback closes the sheet itself, so where a test finds the sheet gone after
                // a restart, this is enough to have closed it.
                ++restarts;
                view.done(QDialog::Rejected);
              }}) {
    view.show();
  }
  QStringList texts(const char* rowName) {
    QStringList out;
    for (const QWidget* row : view.findChildren<QWidget*>(QString::fromUtf8(rowName))) {
      // Takes the first label found in the row, so a row with this name needs at least one label,
      // and its text has to come before any other.
      out << row->findChild<QLabel*>()->text();
    }
    return out;
  }

  // Declared before the view, so it is already zero when the callback is handed over and still
  // there while the view is destroyed.
  int restarts = 0;
  UpdateView view;
};

TEST(UpdateView, ShowsTheVersionsAndTheNotesAsPoints) {
  testing::ensureGuiApplication();
  UpdateSheet s({{"Start macros when a file changes.", false},
           {"Easier permissions:", false},
           {"One screen lists everything your macros need.", true},
           {"A long note that carries on onto a second line.", false}},
          "https://example.org/brindlet/releases");
  EXPECT_EQ(s.view.minimumWidth(), UpdateView::width);
  EXPECT_EQ(s.view.findChild<QLabel*>(QStringLiteral("versions"))->text(), QStringLiteral("Brindlet 1.4.2 \u2192 1.5.0"));
  // The third note is marked as nested, so it is missing here and appears under "nestedPoint"
  // instead; the others keep their order, one row each, however long the text.
  EXPECT_EQ(s.texts("point"), (QStringList{"Start macros when a file changes.", "Easier permissions:",
                                           "A long note that carries on onto a second line."}));
  EXPECT_EQ(s.texts("nestedPoint"), QStringList{"One screen lists everything your macros need."});
  const auto* link = s.view.findChild<QLabel*>(QStringLiteral("changelog"));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->text().contains(QStringLiteral("href=\"https://example.org/brindlet/releases\"")));
  EXPECT_TRUE(link->text().contains(QStringLiteral(">Every version's changes<")));
}

TEST(UpdateView, TheLinkTakesTheBrandColourOfEachAppearance) {
  testing::ensureGuiApplication();
  UpdateSheet s({}, "https://example.org/brindlet/releases");
  const auto* link = s.view.findChild<QLabel*>(QStringLiteral("changelog"));
  ASSERT_NE(link, nullptr);
  // The colour is written into the link's rich text, which doesn't follow the palette, so the text
  // has to be made again at each switch. The label itself must be kept, as the pointer is fetched
  // once. Light comes last and is what the test leaves behind.
  for (const Theme::Appearance appearance : {Theme::Appearance::dark, Theme::Appearance::light}) {
    testing::switchTo(appearance);
    const QString brand = Theme::color(Theme::ThemeColor::brand, appearance).name();
    EXPECT_TRUE(link->text().contains(QStringLiteral("color: ") + brand)) << link->text().toStdString();
  }
}

TEST(UpdateView, WithoutNotesOrAChangelogSaysFixesAndShowsNoLink) {
  testing::ensureGuiApplication();
  UpdateSheet s({});
  // An empty list of notes still gives one row, the fallback line, and an empty changelog means
  // that no link label is made at all.
  EXPECT_EQ(s.texts("point"), QStringList{"Fixes and small improvements."});
  EXPECT_EQ(s.view.findChild<QLabel*>(QStringLiteral("changelog")), nullptr);
}

TEST(UpdateView, LaterOrEscapeCloseItAndRestartOrReturnRestart) {
  testing::ensureGuiApplication();
  {
    UpdateSheet s({});
    // Counts the endings, since visibility alone would not show a button that finished the dialog
    // twice.
    QSignalSpy finished(&s.view, &QDialog::finished);
    QTest::mouseClick(s.view.findChild<QPushButton*>(QStringLiteral("later")), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(s.view.isVisible());
    EXPECT_EQ(s.restarts, 0);
  }
  {
    UpdateSheet s({});
    QTest::keyClick(&s.view, Qt::Key_Escape);
    EXPECT_FALSE(s.view.isVisible());
    EXPECT_EQ(s.restarts, 0);
  }
  {
    UpdateSheet s({});
    EXPECT_TRUE(testing::isBrandFilled(*s.view.findChild<QPushButton*>(QStringLiteral("restart"))));
    QTest::mouseClick(s.view.findChild<QPushButton*>(QStringLiteral("restart")), Qt::LeftButton);
    EXPECT_EQ(s.restarts, 1);
  }
  {
    UpdateSheet s({});
    // The key goes to the dialog, not to a button, so Return has to lead to Restart without the
    // person first moving the focus there.
    QTest::keyClick(&s.view, Qt::Key_Return);
    EXPECT_EQ(s.restarts, 1);
    EXPECT_FALSE(s.view.isVisible());
  }
}

}  // namespace
}  // namespace brindlet
