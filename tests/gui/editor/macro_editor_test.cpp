// The macro editor on screen over a real application object: building a macro through the
// pickers (each edit saved), cards kept by id across edits, the sections and banners following
// the macro, live drag reordering, the Otherwise branch, the header's controls, the test
// values sheet and the cards' pictures arriving later.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>
#include <future>
#include <map>
#include <set>

#include "app/app_fixture.h"
#include "app/fields/fake_apps.h"
#include "base/atomic_file.h"
#include "core/kit/item_picker_model.h"
#include "gui/editor/editor_header.h"
#include "gui/editor/macro_editor_view.h"
#include "gui/editor/step_card.h"
#include "gui/editor/step_list_view.h"
#include "gui/editor/test_values_sheet.h"
#include "gui/application_font.h"
#include "gui/gui_application.h"
#include "gui/popups_gone.h"
#include "gui/kit/card_main_area.h"
#include "gui/kit/card_shell.h"
#include "gui/kit/elided_field.h"
#include "gui/kit/item_picker.h"
#include "gui/kit/relative_times.h"
#include "gui/text_start.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"
#include "logic/step_list.h"

namespace brindlet {
namespace {

class EditorView : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  void SetUp() override { Theme::setReduceMotion(true); }
  ~EditorView() override { view.reset(); }

  MacroEditorView& open(Macro macro, ViewServices services = {}) {
    id = macro.id;
    saveInOrder({macro});
    AppModel& app = start();
    EXPECT_TRUE(until([&] { return app.macros().size() == 1; }));
    app.setUndoStack(&undo);
    view = std::make_unique<MacroEditorView>(app, *app.binding(id), std::move(services));
    view->resize(820, 900);
    view->show();
    view->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    return *view;
  }
  const Macro& macro() const { return model->macros().front(); }
  template <class W>
  W* find(const char* name) const {
    return view->findChild<W*>(QString::fromLatin1(name));
  }
  // Opens the add button's picker and picks the first match of the query.
  static void pick(AddButton* add, const QString& query) {
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(testing::popupsGone());
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_NE(add->popup(), nullptr);
    auto* search = add->popup()->findChild<QLineEdit*>(QStringLiteral("search"));
    QTest::keyClicks(search, query);
    QTest::keyClick(search, Qt::Key_Return);
  }
  // The header of the item's card as drawn now; empty when there is no such card.
  CardFace faceOf(const Uuid& item) const {
    for (auto* card : view->findChildren<QWidget*>()) {
      if (card->property("itemID").toString() == QString::fromStdString(item.string())) {
        return card->findChild<CardMainArea*>(QStringLiteral("cardHeader"))->face();
      }
    }
    return CardFace{};
  }
  // A step working out "calc1.result", and a wait for as many seconds.
  static Step calculation() {
    Step sum;
    sum.type = "calculate";
    sum.name = "calc1";
    sum.params = {{"expression", Value("1 + 1")}};
    return sum;
  }
  static Step waitingForTheResult(std::string name) {
    Step wait;
    wait.type = "wait";
    wait.name = std::move(name);
    wait.params = {{"seconds", Value("{{calc1.result}}")}};
    return wait;
  }
  // A run of the macro that failed with "Disk full" now.
  RunRecord failedRun(const Uuid& macroID) const { return failedRunNow(macroID, "Disk full"); }
  std::string savedFile() const {
    const auto path = files().macros / (id.string() + ".json");
    return std::filesystem::exists(path) ? AtomicFile::readWhole(path) : std::string();
  }

  QUndoStack undo;
  Uuid id;
  std::unique_ptr<MacroEditorView> view;
};

TEST_F(EditorView, BuildsAMacroThroughThePickersAndSavesEveryEdit) {
  Macro empty;
  empty.name = "Mine";
  open(empty);
  pick(find<AddButton>("addTrigger"), QStringLiteral("Keyboard Shortcut"));
  ASSERT_EQ(macro().triggers.size(), 1u);
  EXPECT_EQ(macro().triggers[0].type, "hotkey");
  // A trigger with settings opens its card.
  EXPECT_TRUE(model->editor().expanded().contains(macro().triggers[0].id));
  pick(find<AddButton>("addCondition"), QString());
  ASSERT_EQ(macro().conditions.size(), 1u);
  EXPECT_TRUE(find<QWidget>("onlyIfSection")->isVisible());
  pick(view->steps()->addButton(), QStringLiteral("Wait"));
  pick(view->steps()->addButton(), QStringLiteral("Wait"));
  ASSERT_EQ(macro().actions.size(), 2u);
  EXPECT_NE(macro().actions[0].name, macro().actions[1].name);
  EXPECT_EQ(view->findChildren<QWidget*>(QStringLiteral("stepCard")).size(), 2);
  // Each edit is one undo step of the window, and the file follows.
  EXPECT_GE(undo.count(), 1);
  ASSERT_TRUE(until([&] { return Macro::fromJson(savedFile()) == macro(); }));
  undo.undo();
  EXPECT_LT(macro().actions.size(), 2u);
}

// "write" lists Write File first (its name matches) and Format Date later (its summary begins
// "Write a date"): Return adds the row shown first and drawn as chosen.
TEST_F(EditorView, ReturnInAddActionAddsTheFirstRowShown) {
  Macro made;
  made.name = "Notes";
  open(made);
  AddButton* add = view->steps()->addButton();
  QTest::mouseClick(add, Qt::LeftButton);
  ASSERT_NE(add->popup(), nullptr);
  auto* list = add->popup()->findChild<QListView*>(QStringLiteral("items"));
  QTest::keyClicks(add->popup()->findChild<QLineEdit*>(QStringLiteral("search")), QStringLiteral("write"));
  int firstEntry = 0;
  while (list->model()->index(firstEntry, 0).data(ItemPickerModel::HeadingRole).toBool()) ++firstEntry;
  EXPECT_EQ(list->model()->index(firstEntry, 0).data().toString(), QStringLiteral("Write File"));
  EXPECT_EQ(list->currentIndex().row(), firstEntry);
  QTest::keyClick(add->popup()->findChild<QLineEdit*>(QStringLiteral("search")), Qt::Key_Return);
  ASSERT_EQ(macro().actions.size(), 1u);
  EXPECT_EQ(macro().actions[0].type, "writeFile");
}

TEST_F(EditorView, ThePickersFollowPluginsInstalledAndRemovedWhileTheMacroIsOpen) {
  Macro flow;
  flow.name = "Ship It";
  flow.actions = {Step{.type = "if", .name = "if1"}};
  open(flow);
  // Installed while the trigger picker is open: the open list shows it.
  auto* addTrigger = find<AddButton>("addTrigger");
  QTest::mouseClick(addTrigger, Qt::LeftButton);
  ASSERT_NE(addTrigger->popup(), nullptr);
  auto* search = addTrigger->popup()->findChild<QLineEdit*>(QStringLiteral("search"));
  QTest::keyClicks(search, QStringLiteral("Deploy Finished"));
  EXPECT_TRUE(addTrigger->popup()->findChild<QWidget*>(QStringLiteral("nothingMatches"))->isVisible());
  std::filesystem::create_directories(support / "Plugins");
  AtomicFile::write(support / "Plugins/deploy.json",
                    R"({"id":"deploy","name":"Deploy","events":[{"key":"done","name":"Deploy Finished"}],)"
                    R"("actions":[{"key":"ship","name":"Ship Build","command":["/bin/true"]}]})");
  model->plugins().reload();
  ASSERT_TRUE(until([&] { return model->registry().trigger("plugin:deploy.done") != nullptr; }));
  EXPECT_FALSE(addTrigger->popup()->findChild<QWidget*>(QStringLiteral("nothingMatches"))->isVisible());
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_EQ(macro().triggers.size(), 1u);
  EXPECT_EQ(macro().triggers[0].type, "plugin:deploy.done");
  pick(view->steps()->addButton(), QStringLiteral("Ship Build"));
  ASSERT_EQ(macro().actions.size(), 2u);
  EXPECT_EQ(macro().actions[1].type, "plugin:deploy.ship");
  // Inside a step that holds steps too.
  model->editor().expand({flow.actions[0].id});
  auto* inner = view->steps()->card(flow.actions[0].id)->findChild<AddButton*>(QStringLiteral("addAction"));
  pick(inner, QStringLiteral("Ship Build"));
  ASSERT_EQ(macro().actions[0].children.size(), 1u);
  EXPECT_EQ(macro().actions[0].children[0].type, "plugin:deploy.ship");

  // A closed card of the plugin's step follows the plugin's new name for it, then its going.
  const Uuid shipped = macro().actions[1].id;
  model->editor().expandedBinding(shipped).set(false);
  EXPECT_EQ(faceOf(shipped).title, "Ship Build");
  AtomicFile::write(support / "Plugins/deploy.json",
                    R"({"id":"deploy","name":"Deploy","events":[{"key":"done","name":"Deploy Finished"}],)"
                    R"("actions":[{"key":"ship","name":"Ship the Build","command":["/bin/true"]}]})");
  model->plugins().reload();
  ASSERT_TRUE(until([&] {
    const ActionDefinition* ship = model->registry().action("plugin:deploy.ship");
    return ship != nullptr && ship->descriptor.name == "Ship the Build";
  }));
  EXPECT_EQ(faceOf(shipped).title, "Ship the Build");
  std::filesystem::remove(support / "Plugins/deploy.json");
  model->plugins().reload();
  ASSERT_TRUE(until([&] { return model->registry().trigger("plugin:deploy.done") == nullptr; }));
  EXPECT_EQ(faceOf(shipped).title, "Unknown action (plugin:deploy.ship)");
  for (AddButton* add : {find<AddButton>("addTrigger"), view->steps()->addButton()}) {
    ASSERT_TRUE(testing::popupsGone());
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_NE(add->popup(), nullptr);
    QTest::keyClicks(add->popup()->findChild<QLineEdit*>(QStringLiteral("search")), QStringLiteral("Deploy"));
    EXPECT_TRUE(add->popup()->findChild<QWidget*>(QStringLiteral("nothingMatches"))->isVisible());
    add->popup()->close();
  }
}

TEST_F(EditorView, CardsAndTheFocusedNameFieldSurviveEdits) {
  Macro made;
  made.name = "Tidy";
  made.actions = {Step{.type = "wait", .name = "wait1"}, Step{.type = "wait", .name = "wait2"}};
  open(made);
  StepCard* first = view->steps()->card(made.actions[0].id);
  ASSERT_NE(first, nullptr);
  QLineEdit* name = view->header()->nameField();
  name->setFocus();
  QTest::keyClicks(name, QStringLiteral(" up"));
  EXPECT_EQ(macro().name, "Tidy up");
  EXPECT_TRUE(name->hasFocus());
  EXPECT_EQ(view->header()->nameField(), name);
  // A screen reader sets the text rather than typing it: that is an edit too.
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(name);
  ASSERT_NE(field, nullptr);
  field->setText(QAccessible::Value, QStringLiteral("Tidy desk"));
  EXPECT_EQ(macro().name, "Tidy desk");
  // The stored name shown again in the field is no edit of its own.
  const int edits = undo.count();
  model->update(id, [](Macro& m) { m.name = "Renamed elsewhere"; });
  QTest::qWait(0);
  EXPECT_EQ(name->text(), QStringLiteral("Renamed elsewhere"));
  EXPECT_EQ(undo.count(), edits);
  // Reordering moves the same card; deleting removes only its own.
  model->update(id, [](Macro& m) { std::swap(m.actions[0], m.actions[1]); });
  EXPECT_EQ(view->steps()->card(made.actions[0].id), first);
  model->update(id, [&](Macro& m) { m.actions.pop_back(); });
  QTest::qWait(0);
  EXPECT_EQ(view->steps()->card(made.actions[0].id), nullptr);
  EXPECT_NE(view->steps()->card(made.actions[1].id), nullptr);
}

// The pencil starts a rename with the whole name selected, wherever the cursor was left: what
// is typed replaces the name.
TEST_F(EditorView, ThePencilSelectsTheWholeNameToBeTypedOver) {
  Macro made;
  made.name = "New Macro";
  open(made);
  QLineEdit* name = view->header()->nameField();
  auto* pencil = find<QToolButton>("rename");
  ASSERT_NE(pencil, nullptr);
  for (const int cursor : {0, 4}) {
    SCOPED_TRACE(cursor);
    name->setCursorPosition(cursor);
    QTest::mouseClick(pencil, Qt::LeftButton);
    ASSERT_TRUE(until([&] { return name->hasFocus(); }));
    EXPECT_EQ(name->selectedText(), QStringLiteral("New Macro"));
    pencil->setFocus();
  }
  QTest::mouseClick(pencil, Qt::LeftButton);
  QTest::keyClicks(name, QStringLiteral("Q"));
  EXPECT_EQ(macro().name, "Q");
}

TEST_F(EditorView, SectionsAndBannersFollowTheMacro) {
  Macro made;
  made.showInMenuBar = false;
  open(made);
  auto* noTriggers = find<QLabel>("noTriggers");
  EXPECT_EQ(noTriggers->text().toStdString(),
            "Nothing starts this yet. Add a trigger, or show it in the tray's menu to run it from there.");
  find<QToolButton>("showInMenuBar")->click();
  EXPECT_TRUE(macro().showInMenuBar);
  EXPECT_EQ(noTriggers->text().toStdString(),
            "Nothing starts this by itself. It runs when you pick it from the tray's menu.");
  // The snooze banner only while the end is ahead; Wake Now removes it.
  auto* snooze = find<QWidget>("snoozeBanner");
  model->update(id, [&](Macro& m) { m.snoozedUntil = now - std::chrono::hours(1); });
  EXPECT_FALSE(snooze->isVisible());
  model->update(id, [&](Macro& m) { m.snoozedUntil = now + std::chrono::hours(1); });
  EXPECT_TRUE(snooze->isVisible());
  // It sits on a faint box of its own, darker than the window in light.
  const QColor box = snooze->grab().toImage().pixelColor(snooze->width() / 2, 3);
  EXPECT_LT(box.lightness(), snooze->palette().color(QPalette::Window).lightness()) << box.name().toStdString();
  find<QPushButton>("wakeNow")->click();
  EXPECT_FALSE(macro().snoozedUntil);
  EXPECT_FALSE(snooze->isVisible());
  // The last condition gone: "Add Condition" stands beside "Add Trigger" again.
  model->update(id, [](Macro& m) { m.conditions = {ConditionConfig{.type = "gone"}}; });
  EXPECT_TRUE(find<QWidget>("onlyIfSection")->isVisible());
  EXPECT_FALSE(view->findChildren<AddButton*>(QStringLiteral("addCondition")).front()->isVisible());
  model->update(id, [](Macro& m) { m.conditions.clear(); });
  EXPECT_FALSE(find<QWidget>("onlyIfSection")->isVisible());
  EXPECT_TRUE(view->findChildren<AddButton*>(QStringLiteral("addCondition")).front()->isVisible());
}

TEST_F(EditorView, DraggingAStepMovesItLiveAndTheUnknownKeepTheirSettings) {
  Macro made;
  Step flow{.type = "if", .name = "if1"};
  made.actions = {Step{.type = "wait", .name = "a"}, Step{.type = "wait", .name = "b"}, flow,
                  Step{.type = "fromANewerVersion", .name = "odd", .params = {{"kept", Value("yes")}}}};
  open(made);
  const Uuid a = made.actions[0].id;
  const Uuid b = made.actions[1].id;
  model->editor().beginStepDrag(a);
  const auto enter = [](QWidget* target) {
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
  };
  EXPECT_TRUE(enter(view->steps()->card(b)->shell()));
  EXPECT_EQ(macro().actions[1].id, a);
  // Into the If step's branch, through its list's add button.
  now += std::chrono::seconds(1);
  auto* branchAdd = view->steps()->card(flow.id)->findChild<AddButton*>(QStringLiteral("addAction"));
  EXPECT_TRUE(enter(branchAdd));
  ASSERT_EQ(macro().actions[1].children.size(), 1u);
  EXPECT_EQ(macro().actions[1].children[0].id, a);
  model->editor().endDrag();
  EXPECT_FALSE(enter(view->steps()->card(b)->shell()));
  // The unknown step is shown as such and its settings stay as they were.
  auto* odd = view->steps()->card(made.actions[3].id);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(StepList::find(macro().actions, made.actions[3].id)->params.at("kept"), Value("yes"));
}

// While a step is dragged, the cards a live move shifts slide from their old place to the one
// their list gives them, within the list and when a step goes into a branch above them; with
// motion reduced they are there at once.
TEST_F(EditorView, CardsALiveMoveShiftsSlideToTheirNewPlaces) {
  Macro made;
  made.actions = {Step{.type = "wait", .name = "a"}, Step{.type = "wait", .name = "b"},
                  Step{.type = "if", .name = "if1"}, Step{.type = "wait", .name = "c"},
                  Step{.type = "wait", .name = "d"}};
  open(made);
  const Uuid a = made.actions[0].id, b = made.actions[1].id, flow = made.actions[2].id, c = made.actions[3].id,
             d = made.actions[4].id;
  StepListView& steps = *view->steps();
  const auto enter = [](QWidget* target) {
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  };
  const auto slideOf = [&](const Uuid& step) {
    return steps.card(step)->findChild<QVariantAnimation*>(QStringLiteral("liveMove"), Qt::FindDirectChildrenOnly);
  };
  // Where the card stands once the posted calls and layout requests have been answered, each of
  // which may ask its parent's layout in turn.
  const auto settled = [&](const Uuid& step) {
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
    return steps.card(step)->pos();
  };
  Theme::setReduceMotion(false);
  model->editor().beginStepDrag(a);
  settled(a);

  const QPoint aWas = steps.card(a)->pos(), bWas = steps.card(b)->pos();
  enter(steps.card(b)->shell());
  ASSERT_EQ(macro().actions[1].id, a);
  EXPECT_EQ(steps.card(a)->pos(), aWas) << "the move starts from the old place";
  EXPECT_EQ(steps.card(b)->pos(), bWas);
  ASSERT_NE(slideOf(b), nullptr);
  // The layout requests the move posted, answered while it slides, leave the slide alone.
  slideOf(b)->pause();
  settled(b);
  EXPECT_EQ(steps.card(b)->pos(), bWas);
  slideOf(b)->setCurrentTime(slideOf(b)->duration() / 2);
  const QPoint bMidway = steps.card(b)->pos();
  EXPECT_GT(bMidway.y(), aWas.y());
  EXPECT_LT(bMidway.y(), bWas.y());
  // Moved again while it slides: it goes on from where it is drawn.
  now += std::chrono::seconds(1);
  enter(steps.card(flow)->shell());
  ASSERT_EQ(macro().actions[2].id, a);
  EXPECT_EQ(steps.card(b)->pos(), bMidway);
  for (const Uuid& step : {a, b, flow}) slideOf(step)->setCurrentTime(slideOf(step)->duration());
  EXPECT_EQ(steps.card(b)->pos(), aWas);
  for (const Uuid& step : {a, b, flow}) {
    const QPoint end = steps.card(step)->pos();
    EXPECT_EQ(end, settled(step)) << "it ends where its list puts it";
  }
  model->editor().endDrag();

  // The last step into the If step's branch: the step between them goes down as the branch
  // grows, though the branch's new card shows only once Qt's posted calls come round.
  now += std::chrono::seconds(1);
  model->editor().beginStepDrag(d);
  const QPoint cWas = steps.card(c)->pos();
  enter(steps.card(flow)->findChild<AddButton*>(QStringLiteral("addAction")));
  ASSERT_EQ(macro().actions[1].children.size(), 1u);
  EXPECT_EQ(steps.card(c)->pos(), cWas);
  ASSERT_NE(slideOf(c), nullptr);
  slideOf(c)->pause();
  settled(c);
  EXPECT_EQ(steps.card(c)->pos(), cWas);
  slideOf(c)->setCurrentTime(slideOf(c)->duration());
  const QPoint cEnd = steps.card(c)->pos();
  EXPECT_GT(cEnd.y(), cWas.y());
  EXPECT_EQ(cEnd, settled(c));

  // With motion reduced, the cards are in their new places at once.
  Theme::setReduceMotion(true);
  now += std::chrono::seconds(1);
  const QPoint cBefore = steps.card(c)->pos();
  enter(steps.card(c)->shell());
  ASSERT_EQ(macro().actions.back().id, d) << "out of the branch, after the last step";
  EXPECT_LT(settled(c).y(), cBefore.y()) << "up as the branch empties";
  EXPECT_EQ(slideOf(c)->state(), QAbstractAnimation::Stopped) << "no slide";
  model->editor().endDrag();
}

TEST_F(EditorView, TheOtherwiseButtonOpensAnEmptyBranchThatStays) {
  Macro made;
  Step flow{.type = "if", .name = "if1"};
  made.actions = {flow};
  open(made);
  StepCard* card = view->steps()->card(flow.id);
  auto* button = card->findChild<QToolButton*>(QStringLiteral("otherwise"));
  const auto branch = [&] { return card->findChild<QWidget*>(QStringLiteral("otherwiseBranch")); };
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(branch() == nullptr || !branch()->isVisible());
  // Its text is in the secondary colour, in either appearance.
  for (const Theme::Appearance appearance : {Theme::Appearance::dark, Theme::Appearance::light}) {
    Theme::apply(appearance);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), Theme::palette(appearance).color(QPalette::PlaceholderText));
  }
  button->click();
  EXPECT_FALSE(button->isVisible());
  ASSERT_NE(branch(), nullptr);
  EXPECT_TRUE(branch()->isVisible());
  model->update(id, [](Macro& m) { m.name = "again"; });
  EXPECT_TRUE(branch()->isVisible());
}

TEST_F(EditorView, HeaderRunsWithCtrlRAndNamesTheLastRun) {
  Macro made;
  made.actions = {Step{.type = "wait", .name = "w", .params = {{"seconds", Value(0.0)}}}};
  open(made);
  auto lines = [&] {
    QStringList texts;
    for (auto* line : view->header()->findChildren<QLabel*>(QStringLiteral("runLine"))) texts << line->text();
    return texts;
  };
  EXPECT_EQ(lines(), QStringList{QStringLiteral("Hasn't run yet")});
  view->header()->nameField()->setFocus();
  QTest::keyClick(view->header()->nameField(), Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(until([&] { return model->lastRun(id) && model->lastRun(id)->status == RunStatus::success; }));
  // The header hears of the run when the event loop comes round.
  EXPECT_TRUE(until([&] { return lines().front().startsWith(QStringLiteral("Succeeded ")); }));
  EXPECT_TRUE(find<QPushButton>("run")->isVisible());
  // The line says it again as the clock moves on, while it is shown and only then.
  now += std::chrono::seconds(150);
  EXPECT_TRUE(until([&] { return lines().front() == QStringLiteral("Succeeded 2 minutes ago"); })) << lines().front().toStdString();
  EXPECT_TRUE(Kit::relativeTimesTicking());
  view->hide();
  EXPECT_FALSE(Kit::relativeTimesTicking());
  view->show();
  EXPECT_TRUE(Kit::relativeTimesTicking());
  // The enabled switch writes through the binding.
  find<QCheckBox>("enabled")->click();
  EXPECT_FALSE(macro().isEnabled);
}

// The name field's box reaches out to the leading side; its text starts on the column of the
// run lines under it.
TEST_F(EditorView, TheNamesTextStartsWhereTheRunLinesStart) {
  Macro made;
  made.name = "Hello";
  open(made);
  EditorHeader& header = *view->header();
  header.setFocus();
  const QWidget* badge = header.findChild<QWidget*>(QStringLiteral("badge"));
  const QLabel* line = header.findChild<QLabel*>(QStringLiteral("runLine"));
  ASSERT_NE(badge, nullptr);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->text(), QStringLiteral("Hasn't run yet"));
  const QImage picture = header.grab().toImage();
  const int from = badge->geometry().right() + 1;
  const int nameStart = testing::textStart(picture, header, *header.nameField(), from);
  const int lineStart = testing::textStart(picture, header, *line, from);
  ASSERT_GT(lineStart, from);
  EXPECT_NEAR(nameStart, lineStart, 1);
}

// At a larger desktop text size the name is shortened only where the room beside it, up to the
// pencil and the run controls, is too small: there nothing beside it is left free, and the
// tooltip tells the whole name. In a wide window a name of 26 characters shows whole, and a
// short name shows whole at any width.
TEST_F(EditorView, TheNameIsShortenedOnlyWhereTheRoomBesideItIsTooSmall) {
  if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans"))) GTEST_SKIP() << "Noto Sans isn't installed";
  testing::ApplicationFont desktop(QStringLiteral("Noto Sans"), 14);
  const std::string longName = "Tell Me When a Backup Ends";
  ASSERT_EQ(longName.size(), 26U);
  Macro made;
  made.name = longName;
  open(made);
  EditorHeader& header = *view->header();
  auto* name = static_cast<Kit::ElidedField*>(header.nameField());
  const QWidget* pencil = header.findChild<QWidget*>(QStringLiteral("rename"));
  const QWidget* controls = header.findChild<QWidget*>(QStringLiteral("run"))->parentWidget();
  const auto* grid = static_cast<QGridLayout*>(header.layout());
  // The editor at its narrowest (its column scrolls sideways), at a middle width and maximised.
  const int narrowest = view->minimumSizeHint().width();
  const int maximised = 1920;
  for (const std::string& shown : {longName, std::string("Backup")}) {
    name->setText(QString::fromStdString(shown));
    for (const int width : {narrowest, 760, maximised}) {
      SCOPED_TRACE(shown + " at " + std::to_string(width) + " pixels");
      view->resize(width, 900);
      testing::runPostedEvents();
      ASSERT_EQ(macro().name, shown);
      // The free room right of the pencil: to the controls standing beside it, else to the
      // header's edge.
      const bool controlsBeside = controls->geometry().top() < name->geometry().bottom();
      const int end = controlsBeside ? controls->x() - grid->horizontalSpacing() : grid->contentsRect().right() + 1;
      const int free = end - pencil->geometry().right() - 1;
      if (name->elided()) {
        EXPECT_LE(free, 0) << "the name is shortened with " << free << " pixels free beside it";
        EXPECT_EQ(name->toolTip(), QString::fromStdString(shown));
      } else {
        EXPECT_GE(free, 0);
        EXPECT_EQ(name->toolTip(), QStringLiteral("Click to rename"));
      }
      if (shown != longName || width == maximised) {
        EXPECT_FALSE(name->elided());
      }
    }
  }
}

TEST_F(EditorView, TheSteppingBarCarriesOutOneStepAtATime) {
  Macro made;
  made.actions = {Step{.type = "wait", .name = "w1", .params = {{"seconds", Value(0.0)}}},
                  Step{.type = "wait", .name = "w2", .params = {{"seconds", Value(0.0)}}}};
  open(made);
  auto* bar = find<QWidget>("steppingBar");
  EXPECT_FALSE(bar->isVisible());
  model->stepper().start(id);
  ASSERT_TRUE(until([&] { return model->stepper().stepping() && model->stepper().stepping()->pausedBefore == made.actions[0].id; }));
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(find<QLabel>("steppingText")->accessibleName(), QStringLiteral("Paused before Wait. It hasn't happened yet."));
  // The first step's card is the next one.
  EXPECT_TRUE(view->steps()->card(made.actions[0].id)->shell()->isVisible());
  // Return in a text field stays the field's; anywhere else it presses Next Step.
  QSignalSpy nextPressed(find<QPushButton>("nextStep"), &QPushButton::clicked);
  QLineEdit* name = view->header()->nameField();
  QSignalSpy nameReturn(name, &QLineEdit::returnPressed);
  name->setFocus();
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(nameReturn.count(), 1);
  EXPECT_EQ(nextPressed.count(), 0);
  find<QPushButton>("runTheRest")->setFocus();
  QTest::keyClick(find<QPushButton>("runTheRest"), Qt::Key_Return);
  EXPECT_EQ(nextPressed.count(), 1);
  ASSERT_TRUE(until([&] { return model->stepper().stepping() && model->stepper().stepping()->pausedBefore == made.actions[1].id; }));
  find<QPushButton>("runTheRest")->click();
  EXPECT_FALSE(find<QPushButton>("nextStep")->isEnabled());
  ASSERT_TRUE(until([&] { return !model->stepper().stepping(); }));
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(EditorView, TheInvertSwitchAndTheConditionMenuChangeTheSameFlag) {
  Macro made;
  ConditionConfig condition{.type = "gone"};
  made.conditions = {condition};
  open(made);
  model->editor().expand({condition.id});
  auto* invert = find<QCheckBox>("invert");
  ASSERT_NE(invert, nullptr);
  EXPECT_FALSE(invert->isChecked());
  invert->click();
  EXPECT_TRUE(macro().conditions[0].negate);
  model->update(id, [](Macro& m) { m.conditions[0].negate = false; });
  EXPECT_FALSE(invert->isChecked());
}

TEST_F(EditorView, CardsShowTheAppOfTheirSettingAndTheirReferencesStyled) {
  AppCatalog apps(std::make_shared<testing::FakeInstalledApps>(std::vector<InstalledApp>{{"firefox", "Firefox", "firefox", true}}),
                  std::make_shared<testing::FakeRunningApps>());
  QImage artwork(8, 8, QImage::Format_ARGB32);
  artwork.fill(Qt::red);
  std::vector<std::string> asked;
  AppImages images(apps);
  ViewServices services{.apps = &images,
                        .picture = [&](const ItemPicture::Source& source) {
                          asked.push_back(source.text);
                          return artwork;
                        }};
  Macro made;
  TriggerConfig trigger{.type = "app", .params = {{"app", Value("firefox")}}};
  made.triggers = {trigger};
  Step typing;
  typing.type = "wait";
  typing.name = "wait1";
  typing.params = {{"seconds", Value("{{trigger.appName}}")}};
  made.actions = {typing};
  open(made, std::move(services));
  const CardFace app = faceOf(trigger.id);
  EXPECT_FALSE(app.picture.isNull());
  // Only the trigger's card asks for a picture.
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), std::set<std::string>{"firefox"});
  EXPECT_NE(app.subtitle.find("Firefox"), std::string::npos);
  // The step names no app: its symbol stays; its reference keeps its marks for the tinted run.
  const CardFace wait = faceOf(typing.id);
  EXPECT_TRUE(wait.picture.isNull());
  EXPECT_NE(wait.subtitle.find("\uE000"), std::string::npos);
  EXPECT_EQ(wait.facts(false).subtitle.find("\uE000"), std::string::npos);
  view.reset();  // before the apps its cards ask
}

// The cards share the macro's scope, worked out again after each change: a step names an
// earlier step's value by that step's title as it is now, and a value no step before it makes
// stays as written.
TEST_F(EditorView, ACardNamesAnEarlierStepsValueByItsTitleAfterEachChange) {
  Macro made;
  const Step sum = calculation();
  const Step wait = waitingForTheResult("wait1");
  Step early = wait;
  early.id = Uuid::random();
  early.name = "wait2";
  made.actions = {early, sum, wait};
  open(made);
  const auto shows = [&](const Step& step, const std::string& text) {
    return faceOf(step.id).facts(false).subtitle.find(text) != std::string::npos;
  };
  EXPECT_TRUE(shows(wait, "Calculate \u203A Result"));
  EXPECT_TRUE(shows(early, "calc1.result"));
  model->update(id, [&](Macro& m) { m.actions[1].label = "Total"; });
  EXPECT_TRUE(shows(wait, "Total \u203A Result"));
  EXPECT_TRUE(shows(early, "calc1.result"));
}

// A long macro makes its cards from the top as they come within reach of the view; the steps
// below stand behind a blank about as tall as their cards. Scrolled to the end every card is
// there in order, a step changed before its card was made shows as it is now, and a change of
// what the first step's value is called reaches the last card.
TEST_F(EditorView, ALongMacrosCardsAreMadeAsTheyComeWithinReach) {
  Macro made;
  made.actions = {calculation()};
  for (int i = 0; i < 300; ++i) made.actions.push_back(waitingForTheResult("wait" + std::to_string(i)));
  open(made);
  StepListView& steps = *view->steps();
  const Uuid last = made.actions.back().id;
  const Uuid far = made.actions[250].id;
  ASSERT_NE(steps.card(made.actions[1].id), nullptr);
  EXPECT_EQ(steps.card(last), nullptr);
  auto* below = steps.findChild<QWidget*>(QStringLiteral("stepsBelow"));
  ASSERT_NE(below, nullptr);
  const int cardHeight = steps.card(made.actions[1].id)->height();
  const auto unmade = [&] {
    return static_cast<int>(std::count_if(made.actions.begin(), made.actions.end(),
                                          [&](const Step& step) { return steps.card(step.id) == nullptr; }));
  };
  EXPECT_TRUE(until([&] { return below->isVisible() && below->height() >= unmade() * cardHeight; }));
  EXPECT_GT(unmade(), 100);
  model->update(id, [](Macro& m) { m.actions[250].label = "Far Away"; });

  QScrollArea* area = nullptr;
  for (auto* each : view->findChildren<QScrollArea*>()) {
    if (each->isAncestorOf(&steps)) area = each;
  }
  ASSERT_NE(area, nullptr);
  QScrollBar* bar = area->verticalScrollBar();
  ASSERT_TRUE(until([&] {
    bar->setValue(bar->maximum());
    return steps.card(last) != nullptr && steps.card(last)->isVisible() && steps.card(last)->y() > 0;
  }));
  EXPECT_FALSE(below->isVisible());
  EXPECT_TRUE(steps.isComplete());
  for (std::size_t i = 1; i < made.actions.size(); ++i) {
    EXPECT_LT(steps.card(made.actions[i - 1].id)->y(), steps.card(made.actions[i].id)->y()) << i;
  }
  EXPECT_EQ(faceOf(far).title, "Far Away");
  EXPECT_NE(faceOf(last).subtitle.find("Calculate \u203A Result"), std::string::npos);
  model->update(id, [](Macro& m) { m.actions[0].label = "Total"; });
  EXPECT_NE(faceOf(last).subtitle.find("Total \u203A Result"), std::string::npos);
}

// The application's catalogue reads its lists on the saver's thread, here held until the cards
// are drawn: they name and show their app once the lists come.
TEST_F(EditorView, CardsDrawnBeforeTheAppsAreReadShowTheirAppOnceTheyAre) {
  const auto saver = std::make_shared<FileSaver>();
  std::promise<void> gate;
  saver->run([opened = gate.get_future().share()] { opened.wait(); });
  AppCatalog apps(std::make_shared<testing::FakeInstalledApps>(std::vector<InstalledApp>{{"firefox", "Firefox", "firefox", true}}),
                  std::make_shared<testing::FakeRunningApps>(), saver);
  AppImages images(apps);
  QImage artwork(8, 8, QImage::Format_ARGB32);
  artwork.fill(Qt::red);
  ViewServices services{.apps = &images, .picture = [&](const ItemPicture::Source& source) {
                          return source.kind == ItemPicture::Source::Kind::appArtwork ? artwork : QImage();
                        }};
  Macro made;
  TriggerConfig trigger{.type = "app", .params = {{"app", Value("firefox")}}};
  made.triggers = {trigger};
  open(made, std::move(services));
  testing::runPostedEvents();
  EXPECT_TRUE(faceOf(trigger.id).picture.isNull());
  EXPECT_EQ(faceOf(trigger.id).subtitle.find("Firefox"), std::string::npos);
  gate.set_value();
  EXPECT_TRUE(until([&] { return !faceOf(trigger.id).picture.isNull(); }));
  EXPECT_NE(faceOf(trigger.id).subtitle.find("Firefox"), std::string::npos);
  view.reset();  // before the apps its cards ask
}

TEST_F(EditorView, AWebsitesIconIsDrawnOnTheCardWhenTheLoaderAnnouncesIt) {
  // The loader reads the icon from its folder on the saver's thread and announces it later, as it
  // does a download.
  testing::TempDir folder;
  QImage icon(SiteIcons::side, SiteIcons::side, QImage::Format_ARGB32);
  icon.fill(Qt::blue);
  ASSERT_TRUE(icon.save(QString::fromStdString((folder / "example.com.png").string())));
  bool shown = false;
  SiteIcons sites({.executor = mainThread(),
                   .http = nullptr,
                   .saver = std::make_shared<FileSaver>(),
                   .folder = folder.path(),
                   .shown = [&] { return shown; }});
  AppCatalog apps(std::make_shared<testing::FakeInstalledApps>(std::vector<InstalledApp>{}),
                  std::make_shared<testing::FakeRunningApps>());
  AppImages images(apps);
  ViewServices services{.apps = &images,
                        .picture = [&](const ItemPicture::Source& source) { return sites.icon(source.text); },
                        .sites = &sites};
  Macro made;
  Step open;
  open.type = "openURL";
  open.params = {{"url", Value("https://example.com/today")}};
  made.actions = {open};
  this->open(made, std::move(services));
  testing::runPostedEvents();
  EXPECT_TRUE(faceOf(open.id).picture.isNull());  // switched off

  // Switched on, another asker starts the load; the card, drawn long before, follows.
  shown = true;
  EXPECT_TRUE(sites.icon("https://example.com/").isNull());
  ASSERT_TRUE(until([&] { return !faceOf(open.id).picture.isNull(); }));
  EXPECT_EQ(faceOf(open.id).picture.toImage().pixelColor(4, 4), QColor(Qt::blue));
  view.reset();  // before the loader its cards follow
}

TEST_F(EditorView, AFailedRunShowsItsErrorAndCanBeDismissedFromTheKeyboard) {
  Macro made;
  open(made);
  model->record(failedRun(id));
  publishRuns();
  QStringList texts;
  for (auto* line : view->header()->findChildren<QLabel*>()) texts << line->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("\u2013 Disk full")));
  auto* dismiss = find<QToolButton>("dismissFailure");
  ASSERT_NE(dismiss, nullptr);
  // Made with the failure's line, the button comes in Tab order where it stands: after the
  // pencil, before Run.
  ASSERT_TRUE(until([&] { return dismiss->isVisible(); }));
  QStringList order;
  for (QWidget* at = find<QWidget>("rename")->nextInFocusChain(); order.size() < 3; at = at->nextInFocusChain()) {
    if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(view.get())) order << at->objectName();
  }
  EXPECT_EQ(order.join(QStringLiteral(", ")).toStdString(), "dismissFailure, run, moreWaysToRun");
  dismiss->click();
  publishRuns();
  EXPECT_FALSE(model->lastRun(id));
  EXPECT_EQ(find<QToolButton>("dismissFailure"), nullptr);
}

// A card's face is worked out again only when the editor refreshes: the picture each face asks
// for counts the refreshes.
TEST_F(EditorView, AnotherMacrosRunLeavesTheCardsAsTheyAreAndOnlyItsOwnRunsRefreshThem) {
  AppCatalog apps(std::make_shared<testing::FakeInstalledApps>(std::vector<InstalledApp>{{"firefox", "Firefox", "firefox", true}}),
                  std::make_shared<testing::FakeRunningApps>());
  int faces = 0;
  AppImages images(apps);
  ViewServices services{.apps = &images, .picture = [&](const ItemPicture::Source&) {
                          ++faces;
                          return QImage();
                        }};
  Macro made;
  made.triggers = {TriggerConfig{.type = "app", .params = {{"app", Value("firefox")}}}};
  open(made, std::move(services));
  // What the start hands back (the plugins' steps among them) redraws the cards: in first.
  runQueuedWork();
  const int before = faces;
  ASSERT_GT(before, 0);
  model->record(failedRun(Uuid::random()));
  publishRuns();
  runQueuedWork();
  EXPECT_EQ(faces, before) << "another macro's run reached the open macro's cards";

  model->record(failedRun(id));
  publishRuns();
  EXPECT_GT(faces, before);
  view.reset();  // before the apps its cards ask
}

TEST_F(EditorView, TestValuesStartFromTheExamplesAndOnlyARunStoresThem) {
  Macro made;
  made.triggers = {TriggerConfig{.type = "hotkey"}};
  open(made);
  const auto outputs = model->questions().triggerOutputs(made);
  ASSERT_FALSE(outputs.empty());
  const std::string key = outputs.front().key;
  view->showTestValues();
  TestValuesSheet* sheet = view->testValuesSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->field(key)->text().toStdString(), outputs.front().example().value_or(""));
  QTest::keyClicks(sheet->field(key), QStringLiteral("typed"));
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_TRUE(until([&] { return view->testValuesSheet() == nullptr; }));
  EXPECT_TRUE(model->questions().testValues(id).empty());
  view->showTestValues();
  sheet = view->testValuesSheet();
  sheet->field(key)->clear();
  QTest::keyClicks(sheet->field(key), QStringLiteral("mine"));
  QTest::keyClick(sheet->field(key), Qt::Key_Return);
  EXPECT_TRUE(until([&] { return view->testValuesSheet() == nullptr; }));
  EXPECT_EQ(model->questions().testValues(id).at(key), "mine");
}

// Tab goes in reading order: each section's cards (made after the sections), then its add
// buttons, and a card added later takes its place among them.
TEST_F(EditorView, TabGoesThroughEachSectionsCardsBeforeItsAddButtons) {
  Macro made;
  made.name = "Ordered";
  made.triggers = {TriggerConfig{.type = "time", .params = {{"time", Value("08:30")}}}};
  made.actions = {Step{.type = "wait", .name = "wait1"}};
  open(made);
  const auto inCard = [&](QWidget* widget, const Uuid& item) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
      if (widget->property("itemID").toString() == QString::fromStdString(item.string())) return true;
    }
    return false;
  };
  // Where Tab goes from the macro's name, named by the card it is in or its object name.
  const auto tabOrder = [&] {
    QStringList order;
    auto* name = view->findChild<QWidget*>(QStringLiteral("macroName"));
    view->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    name->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(until([&] { return name->hasFocus(); }));
    for (int step = 0; step < 60 && QApplication::focusWidget() != nullptr; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* at = QApplication::focusWidget();
      if (at == nullptr) break;
      QString place = at->objectName();
      if (inCard(at, macro().triggers[0].id)) place = QStringLiteral("trigger");
      if (inCard(at, macro().actions[0].id)) place = QStringLiteral("step");
      if (macro().triggers.size() > 1 && inCard(at, macro().triggers[1].id)) place = QStringLiteral("new trigger");
      if (at == name) break;  // round the window once
      if (order.isEmpty() || order.back() != place) order << place;
    }
    return order;
  };
  const auto before = [](const QStringList& order, const QString& first, const QString& second) {
    return order.contains(first) && order.contains(second) && order.indexOf(first) < order.indexOf(second);
  };
  QStringList order = tabOrder();
  EXPECT_TRUE(before(order, QStringLiteral("trigger"), QStringLiteral("addTrigger"))) << order.join(", ").toStdString();
  EXPECT_TRUE(before(order, QStringLiteral("addCondition"), QStringLiteral("step"))) << order.join(", ").toStdString();
  EXPECT_TRUE(before(order, QStringLiteral("step"), QStringLiteral("addAction"))) << order.join(", ").toStdString();

  pick(find<AddButton>("addTrigger"), QStringLiteral("Keyboard Shortcut"));
  ASSERT_EQ(macro().triggers.size(), 2u);
  // The new card shows once the event loop turns.
  ASSERT_TRUE(until([&] {
    for (QWidget* widget : view->findChildren<QWidget*>(QStringLiteral("cardHeader"))) {
      if (inCard(widget, macro().triggers[1].id)) return widget->isVisible();
    }
    return false;
  }));
  order = tabOrder();
  EXPECT_TRUE(before(order, QStringLiteral("trigger"), QStringLiteral("new trigger"))) << order.join(", ").toStdString();
  EXPECT_TRUE(before(order, QStringLiteral("new trigger"), QStringLiteral("addTrigger"))) << order.join(", ").toStdString();
}

// A card's form is made the first time the card opens, long after the column put the cards in
// Tab order: opened, closed and opened again, its fields come right after its header, before the
// next card and before the section's add button; a trigger's card as a step's.
TEST_F(EditorView, AnOpenedCardsFieldsComeRightAfterItsHeaderInTabOrder) {
  Macro made;
  made.name = "Two Waits";
  made.triggers = {TriggerConfig{.type = "time", .params = {{"time", Value("08:30")}}}};
  made.actions = {Step{.type = "wait", .name = "wait1"}, Step{.type = "wait", .name = "wait2"}};
  open(made);
  const std::map<QString, QString> cards{{QString::fromStdString(made.triggers[0].id.string()), QStringLiteral("trigger")},
                                         {QString::fromStdString(made.actions[0].id.string()), QStringLiteral("first")},
                                         {QString::fromStdString(made.actions[1].id.string()), QStringLiteral("second")}};
  // A widget's card and its part of it: the header's (the card's menu among them) or the form's.
  const auto placeOf = [&](const QWidget* stop) {
    bool inBody = false;
    for (const QWidget* widget = stop; widget != nullptr; widget = widget->parentWidget()) {
      inBody = inBody || widget->objectName() == QStringLiteral("cardBody");
      if (const auto card = cards.find(widget->property("itemID").toString()); card != cards.end()) {
        return card->second + (inBody ? QStringLiteral(" field") : QStringLiteral(" header"));
      }
    }
    return stop->objectName();
  };
  // The stops Tab reaches from the card's header to the add button.
  const auto tabOrder = [&](const QString& card, const QString& add) {
    QStringList order;
    QWidget* header = nullptr;
    for (QWidget* widget : view->findChildren<QWidget*>(QStringLiteral("cardHeader"))) {
      if (placeOf(widget) == card + QStringLiteral(" header")) header = widget;
    }
    for (QWidget* at = header; at != nullptr && order.size() < 40; at = at->nextInFocusChain()) {
      if (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(view.get()) || !at->isEnabled()) continue;
      const QString place = placeOf(at);
      if (order.isEmpty() || order.back() != place) order << place;
      if (place == add) break;
    }
    return order.join(QStringLiteral(", ")).toStdString();
  };
  const QString trigger = QStringLiteral("trigger"), first = QStringLiteral("first");
  const QString addTrigger = QStringLiteral("addTrigger"), addAction = QStringLiteral("addAction");
  EXPECT_EQ(tabOrder(trigger, addTrigger), "trigger header, addTrigger");
  EXPECT_EQ(tabOrder(first, addAction), "first header, second header, addAction");
  for (const bool open : {true, false, true}) {
    SCOPED_TRACE(open ? "open" : "closed");
    for (const Uuid& item : {made.triggers[0].id, made.actions[0].id}) model->editor().expandedBinding(item).set(open);
    ASSERT_TRUE(until([&] { return view->steps()->card(made.actions[0].id)->shell()->expanded() == open; }));
    QTest::qWait(0);
    EXPECT_EQ(tabOrder(trigger, addTrigger), open ? "trigger header, trigger field, addTrigger" : "trigger header, addTrigger");
    EXPECT_EQ(tabOrder(first, addAction),
              open ? "first header, first field, second header, addAction" : "first header, second header, addAction");
  }
}

// An open Run Macro step that runs its own macro says the macro's name as it is now, though
// nothing the step sees changed.
// Everything the keyboard reaches in the editor, open cards and their forms among them, has a
// name a screen reader says: no unnamed stop between the toolbar and the header, or anywhere else.
TEST_F(EditorView, EveryControlTheKeyboardReachesHasAName) {
  Macro made;
  made.name = "Named";
  made.triggers = {TriggerConfig{.type = "time", .params = {{"time", Value("08:30")}}},
                   TriggerConfig{.type = "hotkey"}};
  made.conditions = {ConditionConfig{.type = "battery"}};
  made.actions = {Step{.type = "notification", .name = "notify1"}, Step{.type = "wait", .name = "wait1"},
                  Step{.type = "playSound", .name = "sound1"}};
  open(made);
  std::set<Uuid> items{made.conditions[0].id};
  for (const auto& trigger : made.triggers) items.insert(trigger.id);
  for (const auto& step : made.actions) items.insert(step.id);
  model->editor().expand(items);
  QTest::qWait(0);
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
  // As Tab goes round the view, and every other control it could reach.
  std::vector<QWidget*> reached;
  QWidget* start = view->header()->nameField();
  start->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(until([&] { return start->hasFocus(); }));
  for (int step = 0; step < 200; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* at = QApplication::focusWidget();
    if (at == nullptr || at == start) break;
    reached.push_back(at);
  }
  EXPECT_GT(reached.size(), 20U);
  for (QWidget* control : view->findChildren<QWidget*>()) {
    if ((control->focusPolicy() & Qt::TabFocus) && control->focusProxy() == nullptr && control->isVisibleTo(view.get()) &&
        control->isEnabled()) {
      reached.push_back(control);
    }
  }
  for (QWidget* control : reached) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->text(QAccessible::Name).trimmed().isEmpty())
        << control->metaObject()->className() << " \"" << control->objectName().toStdString() << "\" "
        << control->width() << "x" << control->height() << " in "
        << (control->parentWidget() != nullptr ? control->parentWidget()->metaObject()->className() : "nothing");
  }
}

TEST_F(EditorView, AnOpenRunMacroStepFollowsTheMacroItRuns) {
  Macro made;
  made.name = "Again";
  made.actions = {Step{.type = "runMacro", .name = "run1", .params = {{"macro", Value(made.id.string())}}}};
  open(made);
  model->editor().expand({made.actions[0].id});
  const auto says = [&](const std::string& text) {
    auto* inputs = find<QWidget>("runMacroInputs");
    if (inputs == nullptr) return false;
    for (auto* label : inputs->findChildren<QLabel*>()) {
      if (label->isVisibleTo(view.get()) && label->text().toStdString() == text) return true;
    }
    return false;
  };
  EXPECT_TRUE(until([&] { return says("\u201CAgain\u201D has no inputs. Add some in its Options panel to pass values in."); }));
  model->update(id, [](Macro& m) { m.name = "Once More"; });
  EXPECT_TRUE(until([&] { return says("\u201COnce More\u201D has no inputs. Add some in its Options panel to pass values in."); }));
}

}  // namespace
}  // namespace brindlet
