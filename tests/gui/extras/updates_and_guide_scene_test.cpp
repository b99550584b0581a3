// What the running application's windows make of the update service and of the first-run
// guide: the fake update in the tray menu, the settings and the sheet, the guide recording a
// real shortcut and time, staying open until it is done, and the tip it turns on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>

#include <vector>

#include "app/app_fixture.h"
#include "catalogue/hotkey.h"
#include "core/extras/onboarding_guide.h"
#include "gui/brand_filled.h"
#include "gui/extras/choice_row.h"
#include "gui/extras/onboarding_view.h"
#include "gui/extras/update_view.h"
#include "gui/fields/app_field.h"
#include "gui/fields/hotkey_field.h"
#include "gui/fields/time_field.h"
#include "gui/gui_application.h"
#include "gui/menu_entry.h"
#include "gui/scenes/brindlet_app.h"
#include "gui/shown_text.h"
#include "gui/shown_widget.h"
#include "gui/symbol_ink.h"
#include "gui/theme/colors.h"

namespace brindlet {
namespace {

using testing::labelTexts;
using testing::menuEntry;
using testing::shownWidget;

// Runs the application's own windows over a model from the fixture, and checks that what a person
// does in the tray menu, settings, update sheet and guide reaches the model, and the reverse.
// Settings that decide what is offered are written first, then start() makes the model and
// BrindletApp is built over both; it is declared after the model and so destroyed before it.
// Windows are looked up among those on screen by type or object name, and waited for where they
// may appear after the call that asks for them.
class UpdatesAndGuideScene : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  // The guide the editor window opens over, gone on to its page of when the macro happens, where
  // its right button reads "Create It"; null when it doesn't show.
  static OnboardingView* guideAtItsStartPage(BrindletApp& scenes) {
    scenes.showEditor();
    if (!until([] { return shownWidget<OnboardingView>() != nullptr; })) return nullptr;
    auto* view = shownWidget<OnboardingView>();
    auto* right = view->findChild<QPushButton*>(QStringLiteral("right"));
    // Pages count from 0, so two clicks from the welcome page lead to page 2.
    right->click();
    right->click();
    return view->findChild<OnboardingGuide*>()->page() == 2 ? view : nullptr;
  }

  // Handed to BrindletApp, so a test can write a setting before the windows read it. The last two
  // tests pass the model's own defaults instead.
  std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(support / "defaults.json");
};

TEST_F(UpdatesAndGuideScene, WithoutTheFakeModeNothingOffersAnUpdate) {
  // Keeps the first-run guide from opening over the editor, which would get in the way of the
  // windows under test.
  defaults->set("hasOnboarded", Value(true));
  AppModel& app = start();
  BrindletApp scenes(app, defaults, serviceThread());
  for (const QAction* action : scenes.tray().menu().actions()) EXPECT_FALSE(action->text().startsWith("Restart"));
  scenes.showEditor();
  EXPECT_EQ(shownWidget<QToolButton>(QStringLiteral("sidebar-update")), nullptr);
  scenes.showSettings();
  EXPECT_EQ(shownWidget<QPushButton>(QStringLiteral("seeWhatsNew")), nullptr);
  // The version label has to be there without an update too, which also shows that the settings
  // did open and that the missing button above means something.
  ASSERT_NE(shownWidget<QLabel>(QStringLiteral("currentVersion")), nullptr);
  EXPECT_FALSE(shownWidget<QLabel>(QStringLiteral("currentVersion"))->text().isEmpty());
}

TEST_F(UpdatesAndGuideScene, TheFakeUpdateIsOfferedShownAndOnlyLogged) {
  defaults->set("hasOnboarded", Value(true));
  // Written before BrindletApp is made, so the offer is already in the tray menu when the test
  // first looks.
  defaults->set("FakeUpdate", Value(true));
  AppModel& app = start();
  BrindletApp scenes(app, defaults, serviceThread());
  const QString restart = QStringLiteral("Restart to Update to 9.9.9");
  ASSERT_NE(menuEntry(scenes.tray().menu(), restart), nullptr);

  scenes.showSettings();
  auto* whatsNew = shownWidget<QPushButton>(QStringLiteral("seeWhatsNew"));
  ASSERT_NE(whatsNew, nullptr);
  EXPECT_EQ(whatsNew->text(), QStringLiteral("See What's New\u2026"));
  whatsNew->click();
  ASSERT_TRUE(until([] { return shownWidget<UpdateView>() != nullptr; }));
  const QString versions = shownWidget<UpdateView>()->findChild<QLabel*>(QStringLiteral("versions"))->text();
  // Only the two ends of the line are compared, so the test doesn't depend on which version the
  // program itself has.
  EXPECT_TRUE(versions.startsWith(QStringLiteral("Brindlet "))) << versions.toStdString();
  EXPECT_TRUE(versions.endsWith(QStringLiteral(" \u2192 9.9.9"))) << versions.toStdString();
  EXPECT_EQ(shownWidget<UpdateView>()->findChildren<QWidget*>(QStringLiteral("point")).size(), 3);
  EXPECT_EQ(shownWidget<UpdateView>()->findChildren<QWidget*>(QStringLiteral("nestedPoint")).size(), 1);

  // The sidebar's Update button shows the same sheet.
  shownWidget<UpdateView>()->reject();
  // Deletes at once whatever is waiting on deleteLater, as the test doesn't return to an event
  // loop that would do it. The sheet waited for below is then a new one, not the one just
  // rejected.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Closing the sheet has to clear the editor's flag as well, or the model would still ask for a
  // sheet that is gone.
  ASSERT_FALSE(app.editor().showUpdate());
  auto* update = shownWidget<QToolButton>(QStringLiteral("sidebar-update"));
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->toolTip(), QStringLiteral("An update is ready to install"));
  update->click();
  ASSERT_TRUE(until([] { return shownWidget<UpdateView>() != nullptr; }));

  // The menu's item ends the sheet first, then installs: here only a line in the log.
  ASSERT_NE(menuEntry(scenes.tray().menu(), restart), nullptr);
  ::testing::internal::CaptureStderr();
  // Only this call is captured, so the line must be logged before trigger() returns. The checks
  // after it don't wait either: the sheet has to be gone by then and its flag cleared.
  menuEntry(scenes.tray().menu(), restart)->trigger();
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("Would install the update now\n"));
  EXPECT_EQ(shownWidget<UpdateView>(), nullptr);
  EXPECT_FALSE(app.editor().showUpdate());
}

// Climbs from the field itself through its parents to the nearest ChoiceRow, which a test then
// clicks to choose that way of starting. Gives null for a null field or one outside a row; the
// callers click the result unchecked, so their field must sit in a row.
ChoiceRow* rowHolding(QWidget* field) {
  for (QWidget* widget = field; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* row = qobject_cast<ChoiceRow*>(widget)) return row;
  }
  return nullptr;
}

TEST_F(UpdatesAndGuideScene, TheGuideRecordsARealShortcutAndTime) {
  AppModel& app = start();
  BrindletApp scenes(app, defaults, serviceThread());
  OnboardingView* view = guideAtItsStartPage(scenes);
  ASSERT_NE(view, nullptr);
  auto* guide = view->findChild<OnboardingGuide*>();
  EXPECT_EQ(view->findChildren<AppField*>().size(), 2);  // the app to open, the app that opens
  auto* right = view->findChild<QPushButton*>(QStringLiteral("right"));

  ASSERT_EQ(view->findChildren<HotkeyField*>().size(), 1);
  auto* hotkey = view->findChildren<HotkeyField*>().front();
  QTest::mouseClick(rowHolding(hotkey), Qt::LeftButton);
  EXPECT_EQ(guide->draft().start, OnboardingDraft::Start::hotkey);
  // Choosing the shortcut row isn't enough: "Create It" stays off until a shortcut has been
  // recorded.
  EXPECT_FALSE(right->isEnabled());
  hotkey->recordButton()->click();
  // The key goes to the guide's window, not to the field, so recording has to catch it wherever
  // the focus is.
  QTest::keyClick(view, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(guide->draft().hotkey, (Hotkey{40, 0x100000, "\u2318K"}.value()));
  EXPECT_TRUE(right->isEnabled());

  ASSERT_EQ(view->findChildren<TimeField*>().size(), 1);
  auto* time = view->findChildren<TimeField*>().front();
  // Choosing another row replaces the way of starting: the shortcut recorded above no longer
  // decides, and the sentence below speaks of the time.
  QTest::mouseClick(rowHolding(time), Qt::LeftButton);
  time->setTime(QTime(7, 30));
  EXPECT_EQ(guide->draft().time, "07:30");
  right->click();
  // Compares the first 21 characters, up to the "o" after the comma, and leaves the rest of the
  // sentence free to change.
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("sentence"))->text().left(21),
            QStringLiteral("Every day at 07:30, o"));
}

// A shortcut recorded on the guide's shortcut page that the desktop or another app holds (XFCE's
// Ctrl+Alt+T) is told there before "Create It", in the editor's words, with the offer to record
// another; one the desktop lets the program have says nothing.
TEST_F(UpdatesAndGuideScene, TheShortcutPageTellsOfAShortcutHeldElsewhereAndOffersAnother) {
  refusedShortcut = "\u2325\u2318T";
  AppModel& app = start();
  BrindletApp scenes(app, defaults, serviceThread());
  OnboardingView* view = guideAtItsStartPage(scenes);
  ASSERT_NE(view, nullptr);
  auto* guide = view->findChild<OnboardingGuide*>();
  auto* right = view->findChild<QPushButton*>(QStringLiteral("right"));
  EXPECT_EQ(right->text(), QStringLiteral("Create It"));
  auto* hotkey = view->findChildren<HotkeyField*>().front();
  QTest::mouseClick(rowHolding(hotkey), Qt::LeftButton);
  auto* held = view->findChild<QWidget*>(QStringLiteral("shortcutHeld"));
  ASSERT_NE(held, nullptr);
  // The warning exists from the start but stays hidden, since choosing the row alone gives the
  // desktop nothing to refuse.
  EXPECT_FALSE(held->isVisible());

  hotkey->recordButton()->click();
  QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_EQ(Hotkey::fromValue(guide->draft().hotkey)->display, "\u2325\u2318T");
  EXPECT_TRUE(held->isVisible());
  EXPECT_TRUE(labelTexts(*held).contains(
      QStringLiteral("This shortcut is already used by the desktop or another app. Pick a different one.")));
  EXPECT_EQ(guide->page(), 2);
  // Three macros are there before the guide makes its own, so the count must still be three on
  // this page.
  EXPECT_EQ(app.macros().size(), 3U) << "no macro is made before Create It";

  auto* another = held->findChild<QPushButton*>(QStringLiteral("recordAnother"));
  ASSERT_NE(another, nullptr);
  EXPECT_EQ(another->text(), QStringLiteral("Record Another"));
  another->click();
  // The warning's button has to start recording in the same field, with no second click on the
  // field's own button.
  EXPECT_TRUE(hotkey->recording());
  QTest::keyClick(view, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
  // One shortcut ends the recording. Ctrl+Alt+J isn't the refused one, so it takes the other's
  // place in the draft and the warning goes.
  EXPECT_FALSE(hotkey->recording());
  EXPECT_EQ(Hotkey::fromValue(guide->draft().hotkey)->display, "\u2325\u2318J");
  EXPECT_FALSE(held->isVisible());
  right->click();
  ASSERT_EQ(guide->page(), 3);
  // The macro now exists with its new shortcut, and nothing of the refused one may linger among
  // the conflicts.
  EXPECT_TRUE(app.shortcuts().conflicts().empty());
}

TEST_F(UpdatesAndGuideScene, TheGuideSaysWhereOnTheDesktopItsMacroIsFound) {
  AppModel& app = start();
  BrindletApp scenes(app, defaults, serviceThread());
  scenes.showEditor();
  ASSERT_TRUE(until([] { return shownWidget<OnboardingView>() != nullptr; }));
  // No page is turned first, so each of these texts has to be in a label as soon as the guide
  // opens, whichever page it belongs to. The list is searched for whole texts, so a label with
  // further words would not match.
  const QStringList texts = labelTexts(*shownWidget<OnboardingView>());
  for (const QString& text :
       {QStringLiteral("Brindlet does things on your computer for you. You tell it what to do and when, once, and it "
                       "takes care of it from then on."),
        QStringLiteral("Every macro can sit in the tray's menu, one click away."),
        QStringLiteral("Let's make one together. It takes about a minute."),
        QStringLiteral("It will always be in the tray's menu too, so you can run it yourself."),
        QStringLiteral("Find it in the tray's menu"),
        QStringLiteral("Click Brindlet's icon in the panel, a round disc with eight short rays, and choose it by name.")}) {
    EXPECT_TRUE(texts.contains(text)) << text.toStdString();
  }
}

// The window manager's close button leaves the guide open; Done shows the tip on the macro it
// selected, whose editor was made before the tip's setting was written.
TEST_F(UpdatesAndGuideScene, TheGuideStaysUntilDoneWhichShowsTheTipOnItsMacro) {
  AppModel& app = start();
  BrindletApp scenes(app, app.defaults(), serviceThread());
  scenes.showEditor();
  ASSERT_TRUE(until([] { return shownWidget<OnboardingView>() != nullptr; }));
  auto* view = shownWidget<OnboardingView>();
  QCloseEvent close;
  // Marks the event as coming from the window system, as a click on the title bar's button would.
  // Qt keeps the setter protected, and the test library's class opens it up.
  QSpontaneKeyEvent::setSpontaneous(&close);
  // notify() is called directly because sendEvent() would clear the spontaneous mark, and the
  // guide would then see a close made by the program.
  QApplication::instance()->notify(view, &close);
  // Lets anything the close event put off happen now, so that a guide closing a moment later would
  // be noticed.
  testing::runPostedEvents();
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(app.session().showOnboarding());

  auto* right = view->findChild<QPushButton*>(QStringLiteral("right"));
  // The first three clicks go from page 0 to page 3, and the fourth presses Done there.
  for (int page = 0; page < 4; ++page) right->click();
  ASSERT_TRUE(until([] { return shownWidget<OnboardingView>() == nullptr; }));
  ASSERT_TRUE(app.editor().selection().has_value());
  EXPECT_TRUE(until([] { return shownWidget<QFrame>(QStringLiteral("editorTip")) != nullptr; }));
}

// The finished page: its macro on a faint box of its own, and the run's outcome after a ✓ or ✗.
TEST_F(UpdatesAndGuideScene, TheGuidesFinishedPageMarksTheRunsOutcome) {
  AppModel& app = start();
  BrindletApp scenes(app, app.defaults(), serviceThread());
  scenes.showEditor();
  ASSERT_TRUE(until([] { return shownWidget<OnboardingView>() != nullptr; }));
  auto* view = shownWidget<OnboardingView>();
  auto* right = view->findChild<QPushButton*>(QStringLiteral("right"));
  // Three clicks stop on the finished page, one short of the Done that would close the guide.
  for (int page = 0; page < 3; ++page) right->click();
  ASSERT_TRUE(until([&] { return !app.macros().empty(); }));
  auto* box = view->findChild<QWidget*>(QStringLiteral("finishedMacro"));
  ASSERT_TRUE(until([&] { return box->isVisible(); }));
  const QColor fill = box->grab().toImage().pixelColor(box->width() / 2, 3);
  // Asks only that the fill be darker than the window around it, not for an exact shade. That
  // suits the light appearance, which the red at the end is also taken from.
  EXPECT_LT(fill.lightness(), box->palette().color(QPalette::Window).lightness()) << fill.name().toStdString();

  EXPECT_TRUE(testing::isBrandFilled(*view->findChild<QPushButton*>(QStringLiteral("tryItNow"))));
  auto* mark = view->findChild<QLabel*>(QStringLiteral("runResultMark"));
  ASSERT_NE(mark, nullptr);
  // The mark is made with the page but stays hidden until there is an outcome to show.
  EXPECT_FALSE(mark->isVisible());
  // The failure is recorded by hand for the last macro in the list, the one the guide has just
  // added, so nothing has to be run. publishRuns() then passes it on, and the mark is waited for.
  app.record(failedRunNow(app.macros().back().id, "Disk full"));
  publishRuns();
  ASSERT_TRUE(until([&] { return mark->isVisible(); }));
  // Compares the colour the mark is drawn in: a failed run has to give the theme's red.
  EXPECT_EQ(testing::inkOf(mark->pixmap().toImage()), Theme::color(Theme::ThemeColor::red, Theme::Appearance::light));
}

}  // namespace
}  // namespace brindlet
