// The card: opening by click and by keyboard, what shows while open, and what assistive
// technology finds.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVariantAnimation>

#include "gui/gui_application.h"
#include "gui/kit/card_main_area.h"
#include "gui/kit/card_shell.h"
#include "gui/kit/help_button.h"
#include "gui/kit/symbol_label.h"
#include "gui/paint_count.h"
#include "gui/ringed.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"

namespace brindlet {
namespace {

// Sends a CardShell synthetic clicks, keys, hover, tooltip and context-menu events, then checks
// its named child widgets, its accessible interface and the pixels it draws. The fixture plays the
// part of the card's owner: a press on the header emits toggled, and only the connection made in
// SetUp() hands that back to setExpanded(). Reduced motion and the appearance are settings of the
// whole process, so a test that changes one sets it back at its end. With motion reduced, changes
// are expected at once; with it on, tests wait for the easing or set its time by hand.
class Card : public ::testing::Test {
 protected:
  void SetUp() override {
    Theme::setReduceMotion(true);
    card.setFace({.icon = "timer", .title = "Wait", .help = "Waits a while.", .subtitle = "5 seconds"});
    card.resize(420, 200);
    card.show();
    // The caller owns the open state.
    QObject::connect(&card, &CardShell::toggled, &card, &CardShell::setExpanded);
  }
  CardMainArea* header() { return card.findChild<CardMainArea*>(QStringLiteral("cardHeader")); }
  QWidget* body() { return card.findChild<QWidget*>(QStringLiteral("cardBody")); }

  // Members are built in declaration order, so this initializer makes the QApplication before
  // `card`. Moved below it, a widget would be constructed without an application, which Qt aborts
  // on.
  bool ready = (testing::ensureGuiApplication(), true);
  CardShell card;
};

// A new summary, as each keystroke in a setting makes, draws the header's row again (and the
// box only behind it), not the whole box and all it holds; what the box is drawn from (open,
// issues) draws it again.
TEST(CardInAColumn, ANewSummaryDrawsTheHeaderAloneAndANewStateTheWholeCard) {
  // This test doesn't use the fixture, so it makes the application and reduces motion itself. Its
  // card is a child of `column`, which deletes it.
  testing::ensureGuiApplication();
  Theme::setReduceMotion(true);
  QWidget column;
  column.resize(420, 200);
  auto* card = new CardShell(&column);
  const CardFace face{.icon = "timer", .title = "Wait", .help = "Waits a while.", .subtitle = "5 seconds"};
  card->setFace(face);
  card->setGeometry(10, 10, 400, card->sizeHint().height());
  {
    // This counter lives only until the first drawing has happened. The counters made further down
    // therefore start after it, and the initial draw of the whole card isn't taken for an effect
    // of the new summary.
    testing::PaintCount drawn(*card);
    column.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count > 0; }));
  }
  auto* header = card->findChild<CardMainArea*>(QStringLiteral("cardHeader"));
  testing::PaintCount box(*card), words(*header);
  CardFace summary = face;
  summary.subtitle = "6 seconds";
  card->setFace(summary);
  EXPECT_TRUE(QTest::qWaitFor([&] { return words.count > 0; }));
  // The row spans the card's full width at the header's height, in the card's own coordinates. The
  // box may be drawn again behind the header, but one painted pixel above or below that row pushes
  // the bounding rectangle out of it and fails the test.
  const QRect headerRow(0, header->y(), card->width(), header->height());
  EXPECT_TRUE(headerRow.contains(box.painted.boundingRect()));
  CardFace issue = summary;
  issue.issues = {"Set how long."};
  card->setFace(issue);
  // Subtracting the painted region from the card's rectangle leaves nothing only when every part
  // was drawn, so a redraw of the header row alone keeps this waiting until it times out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QRegion(card->rect()).subtracted(box.painted).isEmpty(); }));
}

TEST_F(Card, OpensAndClosesByClickSpaceAndReturn) {
  // Three presses flip the state open, closed and open again, so the spy must end at 3. A press
  // that emitted twice would show here even if the card ended up in the right state.
  QSignalSpy toggled(&card, &CardShell::toggled);
  QTest::mouseClick(header(), Qt::LeftButton);
  EXPECT_TRUE(card.expanded());
  EXPECT_TRUE(body()->isVisible());
  QTest::keyClick(header(), Qt::Key_Space);
  EXPECT_FALSE(card.expanded());
  EXPECT_FALSE(body()->isVisible());
  QTest::keyClick(header(), Qt::Key_Return);
  EXPECT_TRUE(card.expanded());
  EXPECT_EQ(toggled.count(), 3);
}

// With the keyboard's focus the header is ringed in the brand colour; without it, not.
TEST_F(Card, RingsItsHeaderWhileItHasTheFocus) {
  card.resize(400, 120);
  card.show();
  // A widget has the keyboard focus only while its window is active, so the focus checks below
  // depend on this.
  card.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
  const QColor brand = Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(*header()));
  // Each call draws the header anew and samples the middle of its second pixel row, where the
  // ring's top edge runs clear of the corners.
  const auto ringed = [&] {
    const QImage drawn = header()->grab().toImage();
    return testing::isRingColour(drawn.pixelColor(drawn.width() / 2, 1), brand);
  };
  // Activating the window may already have given the header the focus, so it is taken away before
  // the unringed look is checked.
  header()->clearFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !header()->hasFocus(); }));
  EXPECT_FALSE(ringed());
  header()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return header()->hasFocus(); }));
  EXPECT_TRUE(ringed());
}

// The open body's divider is the theme's faint separator in either appearance, not a line in
// the text's colour.
TEST_F(Card, DividesItsBodyWithTheSeparatorColour) {
  for (const Theme::Appearance appearance : {Theme::Appearance::light, Theme::Appearance::dark}) {
    Theme::apply(appearance);
    // Delivers the events that the change of appearance posted, so that the card is drawn with the
    // new colours.
    QCoreApplication::sendPostedEvents();
    card.resize(400, 200);
    card.setExpanded(true);
    card.show();
    auto* divider = card.findChild<QWidget*>(QStringLiteral("divider"));
    ASSERT_NE(divider, nullptr);
    const QImage drawn = divider->grab().toImage();
    const QColor text = card.palette().color(QPalette::WindowText);
    const QColor line = drawn.pixelColor(drawn.width() / 2, 0);
    const QColor window = Theme::color(Theme::Semantic::windowBackground, appearance);
    EXPECT_NE(line.rgb(), text.rgb());
    EXPECT_NE(line.rgb(), window.rgb());
    // Lightness runs from 0 to 255. Against a background of 240, for example, the line must stay
    // above 200, which rules out a line as strong as dark text.
    EXPECT_LT(std::abs(line.lightness() - window.lightness()), 40) << "a faint line, near the background";
  }
  Theme::apply(Theme::Appearance::light);
}

TEST_F(Card, ShowsHelpOnlyWhileOpenAndIssuesInTheBody) {
  auto* help = card.findChild<HelpButton*>(QStringLiteral("help"));
  EXPECT_FALSE(help->isVisible());
  card.setFace({.icon = "timer", .title = "Wait", .help = "Waits a while.", .issues = {"Too long", "Not a number"}});
  card.setExpanded(true);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->accessibleName(), "Help");
  EXPECT_EQ(help->accessibleDescription(), "Waits a while.");
  // Each issue is a row of its own, in orange after the warning symbol.
  QStringList shown;
  for (auto* issue : card.findChildren<SymbolLabel*>(QStringLiteral("issue"))) {
    shown << issue->text()->text();
    EXPECT_EQ(issue->text()->palette().color(QPalette::WindowText),
              Theme::color(Theme::ThemeColor::orange, Theme::Appearance::light));
    EXPECT_FALSE(issue->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->pixmap().isNull());
  }
  EXPECT_EQ(shown, QStringList({"Too long", "Not a number"}));
  // Help present but empty: no button even when open.
  card.setFace({.icon = "timer", .title = "Wait", .help = ""});
  EXPECT_FALSE(help->isVisible());
  // Rows merely waiting for deleteLater() would still be found as children, so the old issues must
  // have left the card by the time setFace() returns.
  EXPECT_TRUE(card.findChildren<SymbolLabel*>(QStringLiteral("issue")).isEmpty());
}

TEST_F(Card, IsOneButtonToAssistiveTechnologyWithItsOpenState) {
  // Qt keeps and owns this interface, so the test doesn't delete it. The same pointer is asked
  // again after each change and must answer from the card's current state.
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(header());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), "Wait");
  EXPECT_EQ(button->text(QAccessible::Value), "5 seconds, collapsed");
  EXPECT_TRUE(button->state().collapsed);
  // No children means that the title and subtitle aren't offered as elements of their own beside
  // the button that already speaks them.
  EXPECT_EQ(button->childCount(), 0);
  // The press takes the same way as a click: the card opens only because toggled reaches
  // setExpanded() through the fixture's connection.
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(card.expanded());
  EXPECT_TRUE(button->state().expanded);
  EXPECT_EQ(button->text(QAccessible::Value), "5 seconds, expanded");
  // The new face arrives while the card is open and must not close it, hence "expanded" in the
  // value below. The note joins the name, and the failed run with its error leads the value.
  card.setFace({.title = "Open App", .note = "off", .runStatus = RunStatus::failed, .runError = "No such app"});
  EXPECT_EQ(button->text(QAccessible::Name), "Open App, off");
  EXPECT_EQ(button->text(QAccessible::Value), "Last run failed: No such app, expanded");
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("lastRun"))->accessibleName(), "Last run: failed");
  EXPECT_EQ(card.findChild<QToolButton*>(QStringLiteral("more"))->accessibleName(), "More actions for Open App");
}

TEST_F(Card, ItsDragHandleSaysHowToUseIt) {
  card.setFace({.icon = "timer", .title = "Wait", .dragID = "step"});
  const QPoint handle(4, header()->height() / 2);
  // Sending the help event directly skips the delay before a tooltip. The point lies 4 pixels from
  // the left edge, within the handle's strip.
  QHelpEvent tip(QEvent::ToolTip, handle, header()->mapToGlobal(handle));
  QApplication::sendEvent(header(), &tip);
  EXPECT_EQ(QToolTip::text(), "Drag to reorder");
}

TEST_F(Card, EasesOpenUnlessMotionIsReduced) {
  card.setContent(new QLabel(QStringLiteral("Settings")));
  card.setExpanded(true);
  // QWIDGETSIZE_MAX is Qt's value for no height limit. The easing works through the body's maximum
  // height, so this value means that it has finished or never ran.
  EXPECT_EQ(body()->maximumHeight(), QWIDGETSIZE_MAX) << "reduced motion: open at once";
  card.setExpanded(false);
  EXPECT_FALSE(body()->isVisible());
  Theme::setReduceMotion(false);
  card.setExpanded(true);
  EXPECT_TRUE(body()->isVisible());
  EXPECT_LT(body()->maximumHeight(), QWIDGETSIZE_MAX) << "still easing open";
  EXPECT_TRUE(QTest::qWaitFor([&] { return body()->maximumHeight() == QWIDGETSIZE_MAX; }, 1000));
  card.setExpanded(false);
  // While easing shut the body stays visible and is hidden only at the end, so this has to wait
  // where the reduced-motion close above did not.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !body()->isVisible(); }, 1000));
  Theme::setReduceMotion(true);
}

// The strongest ink in a part of a picture: how far its pixels stand off the background, the
// top left corner's colour (opacity where the picture has no background).
int inkOf(const QImage& picture, QRect area) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const QColor ground = image.pixelColor(0, 0);
  int strongest = 0;
  // QRect's bottom() and right() are the last row and column inside it, so the loops include them.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Alpha covers pictures without a background and lightness covers opaque ones. Black at
      // alpha 180 on a transparent ground gives 180; grey of lightness 200 on opaque white gives
      // 55.
      strongest = std::max({strongest, std::abs(pixel.alpha() - ground.alpha()),
                            std::abs(pixel.lightness() - ground.lightness())});
    }
  }
  return strongest;
}

// The menu button, the drag handle and the shadow fade together as the pointer comes and goes,
// over a short ease when motion isn't reduced.
TEST_F(Card, FadesItsMenuButtonHandleAndShadowWithTheHover) {
  card.setFace({.icon = "timer", .title = "Wait", .dragID = "step"});
  auto* more = card.findChild<QToolButton*>(QStringLiteral("more"));
  struct Look {
    int menu, handle, shadow;
  };
  // Measures the button's icon, the header's leftmost 12 pixels and one pixel at the middle of the
  // card's bottom edge, where the shadow falls outside the box.
  const auto look = [&] {
    const QImage menu = more->icon().pixmap(16).toImage();
    const QImage drawn = card.grab().toImage();
    return Look{inkOf(menu, menu.rect()), inkOf(header()->grab().toImage(), QRect(0, 0, 12, header()->height())),
                inkOf(drawn, QRect(drawn.width() / 2, drawn.height() - 1, 1, 1))};
  };
  const auto hover = [&](bool in) {
    if (in) {
      QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card.mapToGlobal(QPointF(5, 5)));
      QApplication::sendEvent(&card, &enter);
    } else {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(&card, &leave);
    }
  };
  const Look rest = look();
  hover(true);
  const Look raised = look();
  EXPECT_GT(raised.menu, rest.menu * 3) << "reduced motion: raised at once";
  EXPECT_GT(raised.handle, rest.handle * 2);
  EXPECT_GT(raised.shadow, rest.shadow);
  hover(false);
  EXPECT_EQ(look().menu, rest.menu);

  Theme::setReduceMotion(false);
  auto* fade = card.findChild<QVariantAnimation*>(QStringLiteral("fade"));
  ASSERT_NE(fade, nullptr);
  hover(true);
  EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
  // Setting the time by hand puts the fade at its midpoint whatever the machine's speed; no event
  // loop runs in between to move it on.
  fade->setCurrentTime(fade->duration() / 2);
  const Look midway = look();
  EXPECT_GT(midway.menu, rest.menu);
  EXPECT_LT(midway.menu, raised.menu);
  EXPECT_GT(midway.handle, rest.handle);
  EXPECT_LT(midway.handle, raised.handle);
  // The shadow is faint and read from a single pixel, so its midway value may round to either end;
  // the bounds therefore include both.
  EXPECT_GE(midway.shadow, rest.shadow);
  EXPECT_LE(midway.shadow, raised.shadow);
  fade->setCurrentTime(fade->duration());
  EXPECT_EQ(look().menu, raised.menu);
  EXPECT_EQ(look().handle, raised.handle);
  EXPECT_EQ(look().shadow, raised.shadow);
  // Leaving halfway fades back from where the ink is, not from fully raised.
  hover(false);
  // Time 0 of the fade out must look like the raised card, so the ink doesn't jump when the
  // pointer leaves.
  fade->setCurrentTime(0);
  EXPECT_EQ(look().menu, raised.menu);
  fade->setCurrentTime(fade->duration());
  EXPECT_EQ(look().menu, rest.menu);
  EXPECT_EQ(look().shadow, rest.shadow);
  Theme::setReduceMotion(true);
}

TEST_F(Card, FillsItsMenuEachTimeItOpens) {
  int filled = 0;
  card.setMenu([&](QMenu& menu) {
    ++filled;
    menu.addAction(QStringLiteral("Duplicate"));
  });
  QMenu* menu = card.findChild<QToolButton*>(QStringLiteral("more"))->menu();
  for (int time = 0; time < 2; ++time) {
    // Emitting the signal stands for opening the menu without showing it. Were the menu not
    // emptied before each filling, the second round would find 2 actions.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
  }
  EXPECT_EQ(filled, 2);
}

TEST_F(Card, ItsContextMenuPopsUpWithoutWaitingAndGoesOnceClosed) {
  card.setMenu([](QMenu& menu) { menu.addAction(QStringLiteral("Duplicate")); });
  // A menu that waited for its answer would hold the event until this closes it.
  QTimer::singleShot(2000, &card, [] {
    // The timer is bound to the card, so it is dropped if the card is destroyed first.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), card.mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(&card, &event);
  // The QPointer turns null when the menu is deleted, which lets the last check see the deletion
  // without touching a dead object.
  QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the menu is open once the event has returned";
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Duplicate"));
  menu->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));
}

}  // namespace
}  // namespace brindlet
