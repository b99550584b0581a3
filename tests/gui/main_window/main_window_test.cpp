// The main window's content over the application object: the middle and the inspector follow
// the selection, the editor's Options button shows and hides the inspector, the search filters the list, the Delete key and the row menu's dialogs, the
// alert of collected problems, the window-wide drop place, and the timers' ticking.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVariantAnimation>
#include <QLabel>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_fixture.h"
#include "app/start_up_findings.h"
#include "actions/system_items.h"
#include "app/fields/fake_apps.h"
#include "base/atomic_file.h"
#include "exchange/macro_exchange.h"
#include "core/main_window/sidebar_model.h"
#include "gui/brand_filled.h"
#include "gui/editor/editor_header.h"
#include "gui/editor/editor_toolbar.h"
#include "gui/editor/macro_editor_view.h"
#include "gui/fields/param_form.h"
#include "gui/kit/elided_label.h"
#include "gui/main_window/macro_row_menu.h"
#include "gui/main_window/main_window_view.h"
#include "gui/main_window/sidebar_list.h"
#include "gui/main_window/sidebar_row_delegate.h"
#include "gui/main_window/sidebar_view.h"
#include "gui/snapshot/preview_services.h"
#include "gui/application_font.h"
#include "gui/gui_application.h"
#include "gui/shown_text.h"
#include "gui/theme/appearance.h"
#include "gui/theme/metrics.h"
#include "support/named_macro.h"
#include "permissions/permissions.h"
#include "system/fakes/fake_ports.h"

namespace brindlet {
namespace {

using testing::AppFixture;

using testing::named;

// Drives the main window over a started application object with clicks, keys, drags and hand-made
// events, and checks both what it shows and what the model keeps. The fixture saves the macros,
// starts the application, turns onboarding off and shows the window; a test then changes the
// editor's state or sends events, and uses until() where the effect comes later. The lookup
// helpers give null while nothing on view matches, so they serve as conditions to wait on. The
// theme's settings are shared by the whole process, so tests that change them end in the light
// appearance or with motion allowed.
template <class T = QWidget>
T* shownChild(const QWidget& parent, const QString& name) {
  // The search goes through the whole tree below the parent, where several widgets may carry one
  // name; hidden ones are passed over, so null means that none is on view.
  for (T* child : parent.findChildren<T*>(name)) {
    if (child->isVisible()) return child;
  }
  return nullptr;
}

// The element of that name under `root` to assistive technology, found as a screen reader walks.
QAccessibleInterface* spokenElement(QWidget& root, const QString& name) {
  // A stack of elements still to visit: the last one pushed is looked at first, so the walk goes
  // deep before it goes wide and needs no recursion.
  std::vector<QAccessibleInterface*> waiting{QAccessible::queryAccessibleInterface(&root)};
  while (!waiting.empty()) {
    QAccessibleInterface* element = waiting.back();
    waiting.pop_back();
    // An interface may give null for a child, and the root may have no interface at all; neither
    // ends the walk.
    if (element == nullptr) continue;
    // An invisible element with the right name isn't returned, but the walk still goes on into its
    // children.
    if (element->text(QAccessible::Name) == name && !element->state().invisible) return element;
    for (int i = 0; i < element->childCount(); ++i) waiting.push_back(element->child(i));
  }
  return nullptr;
}

// A macro that starts the five-minute timer "Tea".
Macro teaTimer() {
  Macro brew = named("Brew");
  Step timer;
  timer.type = "startTimer";
  timer.name = "timer1";
  // The name is what the timer's row shows and what ends the spoken name of its button, "Stop the
  // timer Tea".
  timer.params = {{"name", Value("Tea")}, {"amount", Value(5)}, {"unit", Value("minutes")}};
  brew.actions = {timer};
  return brew;
}

// Looks among the top-level widgets, since a message box is a window of its own even when it has a
// parent. A box that was closed but not yet deleted doesn't count, so the same call serves to wait
// for a box and to show that none is up.
QMessageBox* openBox(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box != nullptr && box->objectName() == name && box->isVisible()) return box;
  }
  return nullptr;
}

// The label is compared whole and as it is stored, so one with an ampersand for its mnemonic
// wouldn't match the plain word. Gives null when no button matches.
QPushButton* button(QMessageBox& box, const QString& text) {
  for (QAbstractButton* candidate : box.buttons()) {
    if (candidate->text() == text) return qobject_cast<QPushButton*>(candidate);
  }
  return nullptr;
}

// A drag of the macro's row over the list's row or heading at `index`: the first event of a drag
// over the list enters it, later ones move over it. Whether the list took it.
bool dragOverRow(SidebarList& list, const Macro& dragged, const QModelIndex& index, bool entering) {
  QMimeData text;
  // The drag carries the macro's id as plain text. The data lives only as long as this call, which
  // is enough because sendEvent() delivers the event before it returns.
  text.setText(QString::fromStdString(dragged.id.string()));
  const QPoint at = list.visualRect(index).center();
  if (entering) {
    QDragEnterEvent enter(at, Qt::MoveAction, &text, Qt::LeftButton, {});
    // Sent to the viewport, not the list: an item view takes its drag events there, and
    // visualRect() gives its places in the viewport's coordinates.
    QApplication::sendEvent(list.viewport(), &enter);
    return enter.isAccepted();
  }
  QDragMoveEvent move(at, Qt::MoveAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(list.viewport(), &move);
  return move.isAccepted();
}

// Owns the window under test together with the preview services it is built with. The application
// model belongs to the base class, so the window has to be gone before the base is torn down.
class MainWindow : public AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  // The window goes first and the posted events run after it, so deletions it put off are carried
  // out while the model and the preview services still exist.
  ~MainWindow() override {
    window.reset();
    testing::runPostedEvents();
  }

  // Saves the macros before start(), so that the application comes up with them; an empty list
  // gives a window without macros. The window returned belongs to the fixture, and the reference
  // holds until `window` is reset or replaced.
  MainWindowView& show(const std::vector<Macro>& macros, HostedViews views = {}) {
    saveInOrder(macros);
    AppModel& app = start();
    // Turned off before the window is made, so the window is built with no onboarding to show.
    app.session().setShowOnboarding(false);
    window = std::make_unique<MainWindowView>(app, previewServices.services(), std::move(views));
    window->resize(1120, 740);
    window->show();
    return *window;
  }

  // Fakes for the installed and running apps keep the forms from depending on the machine the
  // tests run on. Declared ahead of the window, so it is destroyed after it.
  PreviewServices previewServices{
      std::make_unique<AppCatalog>(std::make_shared<testing::FakeInstalledApps>(), std::make_shared<testing::FakeRunningApps>())};
  std::unique_ptr<MainWindowView> window;
};

// Takes the selection from nothing to a macro, to the activity page, to a clicked row and last to
// the id of a macro that was deleted.
TEST_F(MainWindow, TheMiddleAndTheInspectorFollowTheSelection) {
  const Macro a = named("A");
  const Macro b = named("B");
  MainWindowView& view = show({a, b});
  EditorState& editor = model->editor();
  // The inspector is opened first, so that its own empty state can be seen beside the middle's.
  editor.setShowInspector(true);
  editor.setSelection(std::nullopt);
  EXPECT_TRUE(until([&] { return shownChild(view, "empty-state") && shownChild(view, "inspector-empty"); }));
  EXPECT_TRUE(testing::isBrandFilled(*shownChild<QPushButton>(view, "empty-state-new-macro")));

  editor.setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = a.id});
  ASSERT_TRUE(until([&] { return shownChild(view, "macroEditor") && shownChild(view, "macroInspector"); }));
  // Kept to be compared by address: an editor built anew at every edit would lose the focus and
  // the cursor of the person typing in it.
  QWidget* editorOfA = view.detail();
  model->update(a.id, [](Macro& m) { m.name = "A2"; });
  EXPECT_EQ(view.detail(), editorOfA);  // an edit keeps the editor
  EXPECT_EQ(view.sidebar().list().currentIndex().data().toString(), "A2");

  editor.setSelection(SidebarItem{.kind = SidebarItem::Kind::activity, .macro = {}});
  EXPECT_TRUE(until([&] { return shownChild(view, "activity") && shownChild(view, "inspector-empty"); }));

  // Clicking a row selects it.
  SidebarList& list = view.sidebar().list();
  const QModelIndex rowOfB = view.sidebar().listModel().indexOf({.kind = SidebarItem::Kind::macro, .macro = b.id});
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(rowOfB).center());
  EXPECT_EQ(editor.selection(), (SidebarItem{.kind = SidebarItem::Kind::macro, .macro = b.id}));

  // A selected macro that is gone shows the empty state.
  model->deleteMacro(b.id);
  // Set by hand after the delete, because deleting the selected macro moves the selection on to
  // another one.
  editor.setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = b.id});
  EXPECT_TRUE(until([&] { return shownChild(view, "empty-state") != nullptr; }));
}

// A window with no macro to show follows the appearance to dark and back: its empty middle and
// the pages' empty states each repaint their own pictures.
TEST_F(MainWindow, WithNoMacrosTheWindowFollowsTheAppearanceToDarkAndBack) {
  MainWindowView& view = show({});
  model->editor().setSelection(std::nullopt);
  ASSERT_TRUE(until([&] { return shownChild(view, "empty-state") != nullptr; }));
  Theme::apply(Theme::Appearance::dark);
  // Run after each switch, so that what the first one queues is handled under its own appearance
  // before the next one comes.
  testing::runPostedEvents();
  Theme::apply(Theme::Appearance::light);
  testing::runPostedEvents();
  EXPECT_NE(shownChild(view, "empty-state"), nullptr);
}

// A run's long error shortens to what fits, ending in "…", beside the open Options column: the
// header's buttons and switches stay in the window.
TEST_F(MainWindow, ALongRunErrorEndsInAnEllipsisAndLeavesTheHeadersControlsInTheWindow) {
  const Macro macro = named("Backup");
  MainWindowView& view = show({macro});
  EditorState& editor = model->editor();
  editor.setShowInspector(true);
  editor.setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = macro.id});
  const RunRecord failed = failedRunNow(
      macro.id, "The folder couldn't be copied because the disk it goes to is full and nothing older could be "
                 "removed to make room for it, so the copy stopped halfway");
  model->record(failed);
  publishRuns();
  // The label's text() keeps the whole error with a dash before it, and only what it draws is
  // shortened. So the label is found by the full words, and shownText() is what the ellipsis is
  // looked for in.
  const QString shownError = QStringLiteral("\u2013 ") + QString::fromStdString(*failed.error);
  QLabel* error = nullptr;
  ASSERT_TRUE(until([&] {
    for (QLabel* label : view.findChildren<QLabel*>()) {
      if (label->isVisible() && label->text() == shownError) error = label;
    }
    return error != nullptr;
  }));
  // Lets the layout settle with the error in it before places are measured.
  testing::runPostedEvents();
  const QRect window = view.rect();
  const QRect options = shownChild(view, "inspector")->geometry();
  for (const char* name : {"run", "moreWaysToRun", "showInMenuBar", "enabled"}) {
    QWidget* control = shownChild(view, QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    // Mapped to the window's coordinates, since the controls sit in nested widgets with
    // coordinates of their own.
    const QRect place(control->mapTo(&view, QPoint()), control->size());
    EXPECT_TRUE(window.contains(place)) << name;
    EXPECT_FALSE(place.intersects(options)) << name;
  }
  auto* elided = qobject_cast<Kit::ElidedLabel*>(error);
  ASSERT_NE(elided, nullptr);
  EXPECT_TRUE(elided->shownText().endsWith(QStringLiteral("\u2026"))) << elided->shownText().toStdString();
}

// At the window's smallest size, with Options open, a long name and a permission missing (no
// notification server on this desktop, so the banner shows), the name shortens and every control
// of the header, the banner's button and each card's menu button stay inside the editor's visible
// column, light and dark, in the pictures' font and in the desktops' usual fonts at their usual
// sizes, as the window starts (its first size, then made smallest).
TEST_F(MainWindow, AtTheSmallestSizeTheHeaderAndTheCardsMenusStayInTheVisibleColumn) {
  const std::string name = "Copy the day's photos to the backup drive every night at ten";
  // Pins the length, as a shorter name might fit the field and leave nothing to shorten.
  ASSERT_EQ(name.size(), 60u);
  Macro macro = named(name);
  // One trigger, one condition and two steps make four cards, hence the four "more" buttons
  // counted below.
  macro.triggers = {TriggerConfig{.type = "hotkey"}};
  macro.conditions = {ConditionConfig{.type = "wifi"}};
  macro.actions = {Step{.type = "notification", .name = "notify1"}, Step{.type = "wait", .name = "wait1"}};
  // The notification step is the desktop's, and no notification server answers.
  catalogue = [] { return SystemItems::withSystem(std::make_shared<const SystemServices>()); };
  // Permissions made with no ports at all. Set before show(), which starts the application that
  // uses it.
  moreServices = [](ApplicationServices& services, const ApplicationCallbacks&, asio::any_io_executor) {
    services.permissions = std::make_shared<Permissions>(PermissionPorts{});
  };
  show({macro});
  EditorState& editor = model->editor();
  editor.setShowInspector(true);
  editor.setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = macro.id});
  // The first entry, with no family, stands for the font already in place. Each installed family
  // adds two sizes, so three families would make seven passes.
  std::vector<std::pair<QString, qreal>> fonts{{QString(), 0}};
  for (const QString& family : testing::installedDesktopFamilies()) {
    for (const qreal points : {9.0, 10.0}) fonts.emplace_back(family, points);
  }
  for (const auto& [family, points] : fonts) {
    SCOPED_TRACE(family.isEmpty() ? std::string("the pictures' font") : (family + QStringLiteral(" %1 pt").arg(points)).toStdString());
    // Left empty for the pictures' font. Otherwise it lasts until the end of the pass, after
    // window.reset(), so a window lives in one font from its making to its end.
    std::optional<testing::ApplicationFont> desktop;
    if (!family.isEmpty()) desktop.emplace(family, points);
    // Made anew in each pass, once the font is set, so that its first layout is already measured
    // in that font. In the first pass it takes the place of the window show() made.
    window = std::make_unique<MainWindowView>(*model, previewServices.services(), HostedViews{});
    window->resize(1120, 740);
    window->show();
    MainWindowView& view = *window;
    QWidget* banner = nullptr;
    ASSERT_TRUE(until([&] { return (banner = shownChild(view, "banner-notifications")) != nullptr; }));
    testing::runPostedEvents();
    // A null name matches any object name, so this is the first visible push button in the banner.
    auto* ask = shownChild<QPushButton>(*banner, QString());
    ASSERT_NE(ask, nullptr);
    // At the first size the banner's button stands beside its words, at the line's top.
    EXPECT_EQ(ask->y(), 0);
    view.resize(860, 520);
    for (const Theme::Appearance appearance : {Theme::Appearance::light, Theme::Appearance::dark}) {
      SCOPED_TRACE(appearance == Theme::Appearance::dark ? "dark" : "light");
      Theme::apply(appearance);
      testing::runPostedEvents();
      auto* editorView = qobject_cast<MacroEditorView*>(view.detail());
      ASSERT_NE(editorView, nullptr);
      // Only a direct child will do, since a scroll area may also sit deeper, inside the editor's
      // content.
      auto* column = editorView->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
      ASSERT_NE(column, nullptr);
      QWidget* seen = column->viewport();
      // Scrolled down to it as a person scrolls the column, never sideways: a control reached only
      // by scrolling sideways is out of the visible column.
      const auto inView = [&](QWidget* control) {
        // Set back to the left each time, so that a control can't pass because something else had
        // scrolled the column sideways.
        column->horizontalScrollBar()->setValue(0);
        // The control's place in the scrolled content, which stays the same wherever the column is
        // scrolled to.
        const QRect place(control->mapTo(column->widget(), QPoint()), control->size());
        QScrollBar* down = column->verticalScrollBar();
        // Scrolls down just far enough. In a view 400 high at scroll 0, a control whose bottom is
        // at 450 scrolls it to 51, which puts that bottom on the view's last line, 399.
        if (place.bottom() - down->value() >= seen->height()) down->setValue(place.bottom() - seen->height() + 1);
        // Done after the step above, so that for a control taller than the view its top wins over
        // its bottom.
        if (place.top() < down->value()) down->setValue(place.top());
        testing::runPostedEvents();
        // Mapped again now that the column has moved; the whole control has to lie inside the
        // view, not just a part of it.
        return seen->rect().contains(QRect(control->mapTo(seen, QPoint()), control->size()));
      };
      EXPECT_EQ(column->horizontalScrollBar()->maximum(), 0) << "the column is wider than its view";
      for (const char* control : {"badge", "macroName", "rename", "run", "moreWaysToRun", "showInMenuBar", "enabled"}) {
        QWidget* shown = shownChild(*editorView, QString::fromLatin1(control));
        ASSERT_NE(shown, nullptr) << control;
        EXPECT_TRUE(inView(shown)) << control;
      }
      EXPECT_TRUE(inView(ask)) << ask->text().toStdString();
      const QList<QWidget*> menus = editorView->findChildren<QWidget*>(QStringLiteral("more"));
      EXPECT_EQ(menus.size(), 4);
      // A card's menu button is named in a failure by its parent's accessible name, as all four
      // share the object name "more".
      for (QWidget* menu : menus) EXPECT_TRUE(inView(menu)) << menu->parentWidget()->accessibleName().toStdString();
      auto* field = shownChild<QLineEdit>(*editorView, QStringLiteral("macroName"));
      EXPECT_EQ(field->text().toStdString(), name);
      // The field is narrower than its text, so the name really is cut on screen; text() still
      // holds it whole and the tool tip gives it in full.
      EXPECT_LT(field->width(), field->fontMetrics().horizontalAdvance(field->text()));
      EXPECT_EQ(field->toolTip().toStdString(), name);
    }
    // The appearance belongs to the process, not the window, so the next pass and the tests after
    // this one would otherwise start in the dark.
    Theme::apply(Theme::Appearance::light);
    window.reset();
    testing::runPostedEvents();
  }
}

// Start from Blank leaves the focus on the new macro's name, to be named first, not on the
// sidebar the gallery was opened from: the whole name is selected, so what is typed names it.
TEST_F(MainWindow, StartFromBlankFocusesTheNewMacrosNameToBeTypedOver) {
  const Macro a = named("A");
  MainWindowView& view = show({a});
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  EditorState& editor = model->editor();
  editor.setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = a.id});
  view.findChild<SidebarList*>()->setFocus(Qt::MouseFocusReason);
  editor.setShowNewMacro(true);
  QAbstractButton* blank = nullptr;
  ASSERT_TRUE(until([&] { return (blank = shownChild<QAbstractButton>(view, "startFromBlank")) != nullptr; }));
  QTest::mouseClick(blank, Qt::LeftButton);
  // Read without waiting: the click has added the macro by the time it returns. The editor fetched
  // next is therefore the new macro's.
  ASSERT_EQ(model->macros().size(), 2u);
  auto* editorView = qobject_cast<MacroEditorView*>(view.detail());
  ASSERT_NE(editorView, nullptr);
  QLineEdit* name = editorView->header()->nameField();
  // The focus may arrive after the click, once the gallery has closed, so it is waited for. On
  // failure the message names the class that holds it instead.
  ASSERT_TRUE(until([&] { return QApplication::focusWidget() == name; }))
      << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className() : "none");
  // The window manager gives the window back its activation once the sheet has gone.
  testing::runPostedEvents();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  // Checked again after the window was made active anew, since the field has to keep both the
  // focus and its selection through that.
  ASSERT_EQ(QApplication::focusWidget(), name);
  EXPECT_EQ(name->selectedText(), QStringLiteral("New Macro"));
  // With nothing selected the keys would be added to the old name, giving for instance "New
  // MacroHello Key".
  QTest::keyClicks(name, QStringLiteral("Hello Key"));
  EXPECT_EQ(name->text(), QStringLiteral("Hello Key"));
  // A new macro goes to the end of the list, so back() is the one being named. The name reaches
  // the model after the typing, hence the wait.
  EXPECT_TRUE(until([&] { return model->macros().back().name == "Hello Key"; })) << model->macros().back().name;
}

TEST_F(MainWindow, TheEditorsOptionsButtonShowsAndHidesTheInspector) {
  Macro macro = named("A");
  // Enough steps to make the macro taller than its column; otherwise there would be nothing to
  // scroll below.
  for (int i = 0; i < 12; ++i) macro.actions.push_back(Step{.type = "wait"});
  MainWindowView& view = show({macro});
  EditorState& editor = model->editor();
  editor.setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = macro.id});
  auto* options = shownChild<QToolButton>(view, "options");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->accessibleName(), "Options");
  EXPECT_EQ(options->toolTip(), "Macro options and inputs");
  EXPECT_FALSE(options->icon().isNull());
  ASSERT_TRUE(until([&] { return !shownChild(view, "macroInspector"); }));
  EXPECT_FALSE(editor.showInspector());

  // The button stays at the top while the macro scrolls under it.
  auto* editorView = qobject_cast<MacroEditorView*>(view.detail());
  ASSERT_NE(editorView, nullptr);
  auto* column = editorView->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(column, nullptr);
  QScrollBar* scroll = column->verticalScrollBar();
  ASSERT_TRUE(until([&] { return scroll->maximum() > 0; }));
  // Taken in the window's coordinates, so that a button scrolled along with the cards would show
  // up as moved.
  const QPoint place = options->mapTo(&view, QPoint());
  scroll->setValue(scroll->maximum());
  EXPECT_EQ(options->mapTo(&view, QPoint()), place);
  // The scroll area is the editor's direct child, so its y() and the button's mapped place are in
  // the same coordinates: the button lies above the part that scrolls.
  EXPECT_LT(options->mapTo(editorView, QPoint()).y(), column->y());

  QTest::mouseClick(options, Qt::LeftButton);
  // Read without waiting: the click changes the editor's state and the column on view before it
  // returns.
  EXPECT_TRUE(editor.showInspector());
  EXPECT_TRUE(shownChild(view, "macroInspector") != nullptr);
  QTest::mouseClick(options, Qt::LeftButton);
  EXPECT_FALSE(editor.showInspector());
  EXPECT_EQ(shownChild(view, "macroInspector"), nullptr);
}

// The window makes the editor itself, as the application shows it: an open step's card holds
// the step's own settings form.
TEST_F(MainWindow, TheEditorsOpenCardsShowTheirSettingsForms) {
  Macro macro = named("A");
  macro.actions = {Step{.type = "shell", .name = "shell1", .params = {{"script", Value("echo hi")}}}};
  MainWindowView& view = show({macro});
  // Expanded before the macro is selected, so the card is already to be open when the editor is
  // made.
  model->editor().expand({macro.actions.front().id});
  model->editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = macro.id});
  // Looked up afresh at each call rather than kept, because the middle and its form may not exist
  // yet while until() is asking. Each missing link gives null.
  const auto script = [&]() -> QWidget* {
    auto* form = view.detail() != nullptr ? view.detail()->findChild<ParamForm*>() : nullptr;
    return form != nullptr ? form->editor("script") : nullptr;
  };
  ASSERT_TRUE(until([&] { return script() != nullptr && script()->isVisible(); }));
}

TEST_F(MainWindow, CtrlRRunsTheSelectedMacroWithTheFocusInTheSidebarOrItsSearch) {
  Macro macro = named("A");
  // A wait of zero seconds lets the run end at once, so that the test can start another.
  macro.actions = {Step{.type = "wait", .name = "w", .params = {{"seconds", Value(0.0)}}}};
  MainWindowView& view = show({macro});
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  model->editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = macro.id});
  ASSERT_TRUE(until([&] { return qobject_cast<MacroEditorView*>(view.detail()) != nullptr; }));
  const auto runs = [&] {
    // A macro that hasn't run may have no entry, which counts as zero runs.
    const auto found = model->usage().find(macro.id);
    return found == model->usage().end() ? 0 : found->second.runs;
  };

  SidebarList& list = view.sidebar().list();
  list.setFocus();
  ASSERT_TRUE(list.hasFocus());
  QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
  // Waits for the end of the run as well as for its count, so that the second Ctrl+R finds the
  // macro at rest.
  ASSERT_TRUE(until([&] { return runs() == 1 && !model->isRunning(macro.id); }));

  auto* search = view.findChild<QLineEdit*>("sidebar-search");
  search->setFocus();
  QTest::keyClick(search, Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(until([&] { return runs() == 2; }));
  // The key was taken as a shortcut and typed nothing into the search.
  EXPECT_TRUE(search->text().isEmpty());
}

TEST_F(MainWindow, TheSearchFiltersTheList) {
  MainWindowView& view = show({named("Mail digest"), named("Backup", "Work"), named("Check MAIL", "Home")});
  auto* search = view.findChild<QLineEdit*>("sidebar-search");
  ASSERT_NE(search, nullptr);
  QTest::keyClicks(search, "mail");
  const SidebarModel& list = view.sidebar().listModel();
  std::vector<std::string> headings;
  // The top rows of the model are the headings; the macros are rows beneath them.
  for (int s = 0; s < list.rowCount(); ++s) headings.push_back(list.index(s, 0).data().toString().toStdString());
  // "Work" is gone because "Backup" doesn't match. "Home" stays for "Check MAIL", which shows that
  // the search ignores case, and "Tools" stays whatever is searched for here.
  EXPECT_EQ(headings, (std::vector<std::string>{"Macros", "Home", "Tools"}));
}

TEST_F(MainWindow, TheDeleteKeyAsksFirst) {
  const Macro backup = named("Backup");
  const Macro other = named("Other");
  MainWindowView& view = show({backup, other});
  SidebarList& list = view.sidebar().list();
  // The activity page is no macro, so Delete has nothing to ask about while it is selected.
  model->editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::activity, .macro = {}});
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(openBox("delete-confirmation"), nullptr);

  model->editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = backup.id});
  QTest::keyClick(&list, Qt::Key_Delete);
  QMessageBox* box = nullptr;
  ASSERT_TRUE(until([&] { return (box = openBox("delete-confirmation")) != nullptr; }));
  EXPECT_EQ(box->text(), "Delete \u201CBackup\u201D?");
  EXPECT_EQ(testing::informativeText(*box), "Edit \u203A Undo (Ctrl+Z) brings it back.");
  EXPECT_EQ(box->windowTitle(), "Delete Macro");
  ASSERT_TRUE(until([&] { return box->isVisible(); }));
  EXPECT_GE(box->width(), Theme::Metrics::messageBoxWidth) << "as wide as the desktop's message boxes";
  button(*box, "Cancel")->click();
  // Cancel leaves both macros, so the second round starts from the same list.
  EXPECT_EQ(model->macros().size(), 2U);

  // The selection outlasted the cancelled question, so the key asks about the same macro again.
  QTest::keyClick(&list, Qt::Key_Delete);
  ASSERT_TRUE(until([&] { return (box = openBox("delete-confirmation")) != nullptr; }));
  button(*box, "Delete")->click();
  ASSERT_EQ(model->macros().size(), 1U);
  // With "Backup" gone, the selection passes to the one macro left rather than to nothing.
  EXPECT_EQ(model->editor().selection(), (SidebarItem{.kind = SidebarItem::Kind::macro, .macro = other.id}));
}

// As a person does it with the keys: the search hides the selected macro and is cleared, one
// Tab moves on to the list (the results the search field narrows), and Delete asks about the
// selected macro.
TEST_F(MainWindow, AfterASearchHidTheSelectedMacroTabAndDeleteAskAboutIt) {
  MainWindowView& view = show({named("Tell Me"), named("Say Hello"), named("Disk Space Check")});
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  SidebarList& list = view.sidebar().list();
  const SidebarModel& rows = view.sidebar().listModel();
  // The macros are saved in order, so index 1 is "Say Hello", which neither begins nor ends the
  // list.
  const Macro hello = model->macros()[1];
  const QModelIndex row = rows.indexOf({.kind = SidebarItem::Kind::macro, .macro = hello.id});
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(row).center());
  ASSERT_EQ(model->editor().selection(), (SidebarItem{.kind = SidebarItem::Kind::macro, .macro = hello.id}));

  auto* search = view.findChild<QLineEdit*>("sidebar-search");
  QTest::mouseClick(search, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }));
  // Matches only "Disk Space Check", so the selected macro's row leaves the list while it stays
  // selected.
  QTest::keyClicks(search, "Disk Space");
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  ASSERT_TRUE(search->text().isEmpty());
  QTest::keyClick(search, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
  // Sent to whichever widget has the focus, not to the list by name, so the key takes the way a
  // person's would.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  QMessageBox* box = nullptr;
  ASSERT_TRUE(until([&] { return (box = openBox("delete-confirmation")) != nullptr; }));
  EXPECT_EQ(box->text(), "Delete \u201CSay Hello\u201D?");
  button(*box, "Cancel")->click();

  // Tab goes on from the list to the New Macro button.
  QTest::keyClick(&list, Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.findChild<QWidget*>("sidebar-new-macro")->hasFocus(); }));
}

// Rows that leave the list (hidden by the search, moved to another folder, deleted) don't hand
// the selection to a neighbour: it changes only when the person picks a row, or by the rule of
// what a delete selects next.
TEST_F(MainWindow, TheSelectionChangesOnlyWhenThePersonPicksARow) {
  const Macro backup = named("Backup");
  const Macro mail = named("Mail");
  const Macro log = named("Work log", "Work");
  MainWindowView& view = show({backup, mail, log});
  EditorState& editor = model->editor();
  SidebarList& list = view.sidebar().list();
  const SidebarModel& rows = view.sidebar().listModel();
  const SidebarItem selected{.kind = SidebarItem::Kind::macro, .macro = backup.id};
  // Selected through the editor's state, so what the list does with its rows can be told apart
  // from a pick by the person.
  editor.setSelection(selected);

  auto* search = view.findChild<QLineEdit*>("sidebar-search");
  QTest::keyClicks(search, "mail");
  EXPECT_EQ(editor.selection(), selected);
  // The selected macro isn't among the rows shown, yet the question is still about it and not
  // about "Mail", which the search left on view.
  QTest::keyClick(&list, Qt::Key_Delete);
  QMessageBox* box = nullptr;
  ASSERT_TRUE(until([&] { return (box = openBox("delete-confirmation")) != nullptr; }));
  EXPECT_EQ(box->text(), "Delete \u201CBackup\u201D?");
  button(*box, "Cancel")->click();
  search->clear();
  // Once its row is back, the list has to make it current again, or the arrow keys would start
  // from another place.
  EXPECT_EQ(list.currentIndex(), rows.indexOf(selected));

  // The row leaves one heading and comes in under another, and the selection has to go with it.
  model->update(backup.id, [](Macro& m) { m.folder = "Work"; });
  EXPECT_EQ(editor.selection(), selected);
  EXPECT_TRUE(list.selectionModel()->isSelected(rows.indexOf(selected)));

  // A right click selects the row whose menu it opens.
  const QModelIndex rowOfMail = rows.indexOf({.kind = SidebarItem::Kind::macro, .macro = mail.id});
  QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualRect(rowOfMail).center());
  EXPECT_EQ(editor.selection(), (SidebarItem{.kind = SidebarItem::Kind::macro, .macro = mail.id}));
  // Put back after the right click, since the delete below is about the selected macro.
  editor.setSelection(selected);

  // Deleting it selects the macro now at its place in the list ("Mail"), not the row below it
  // in its folder.
  model->deleteMacro(backup.id);
  EXPECT_EQ(editor.selection(), (SidebarItem{.kind = SidebarItem::Kind::macro, .macro = mail.id}));
  EXPECT_EQ(list.currentIndex(), rows.indexOf({.kind = SidebarItem::Kind::macro, .macro = mail.id}));
}

// A right click picks the row whose menu it opens, and the open menu is reached from the window
// by assistive technology (Qt leaves popups out of the windows it lists).
TEST_F(MainWindow, ARightClickSelectsItsRowWhoseMenuIsInTheAccessibleTree) {
  const Macro a = named("A");
  const Macro b = named("B");
  MainWindowView& view = show({a, b});
  EditorState& editor = model->editor();
  editor.setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = a.id});
  SidebarList& list = view.sidebar().list();
  const QModelIndex rowOfB = view.sidebar().listModel().indexOf({.kind = SidebarItem::Kind::macro, .macro = b.id});
  const QPoint at = list.visualRect(rowOfB).center();
  // Press, menu event and release are sent one by one, as QTest's mouse events to a widget bring
  // no context menu event with them. The menu is asked for while the button is still down.
  QTest::mousePress(list.viewport(), Qt::RightButton, {}, at);
  QContextMenuEvent opened(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
  QApplication::sendEvent(list.viewport(), &opened);
  QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(editor.selection(), (SidebarItem{.kind = SidebarItem::Kind::macro, .macro = b.id}));
  QMenu* menu = nullptr;
  ASSERT_TRUE(until([&] {
    // A menu that was made but isn't on view doesn't count; the one wanted is open among the
    // sidebar's children.
    for (QMenu* shown : view.sidebar().findChildren<QMenu*>()) {
      if (shown->isVisible()) menu = shown;
    }
    return menu != nullptr;
  }));
  // The same walk as in spokenElement(), but it looks for the menu object itself instead of a
  // name.
  std::vector<QAccessibleInterface*> waiting{QAccessible::queryAccessibleInterface(&view)};
  bool reached = false;
  while (!waiting.empty() && !reached) {
    QAccessibleInterface* element = waiting.back();
    waiting.pop_back();
    if (element == nullptr) continue;
    // Set anew for each element; the loop ends as soon as it is true, so a later element can't
    // undo it.
    reached = element->object() == menu;
    for (int i = 0; i < element->childCount(); ++i) waiting.push_back(element->child(i));
  }
  EXPECT_TRUE(reached);
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(menu);
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->role(), QAccessible::PopupMenu);
  // An open popup takes the mouse and the keyboard, so it is closed before the window is torn
  // down.
  menu->close();
}

TEST_F(MainWindow, TheRowMenuDuplicatesAndTheNewFolderPromptFilesTheMacro) {
  const Macro a = named("A");
  MainWindowView& view = show({a});
  // Made directly and never shown: its actions are found by their text and triggered, which needs
  // no popup on screen.
  QMenu* menu = macroRowMenu(*model, a, model->now(), {}, &view);
  for (QAction* action : menu->actions()) {
    if (action->text() == "Duplicate") action->trigger();
  }
  ASSERT_EQ(model->macros().size(), 2U);
  EXPECT_EQ(model->macros().back().name, "A Copy");
  // Deleted at once, so that its actions can't be mixed up with what the window shows next.
  delete menu;

  view.sidebar().nameNewFolder(a.id);
  QDialog* prompt = nullptr;
  ASSERT_TRUE(until([&] { return (prompt = shownChild<QDialog>(view, "new-folder-prompt")) != nullptr; }));
  // Typed with blanks around it to show that they are trimmed: the folder becomes "Work".
  QTest::keyClicks(prompt->findChild<QLineEdit*>("new-folder-name"), "  Work \t");
  for (QPushButton* create : prompt->findChildren<QPushButton*>()) {
    if (create->text() == "Create") create->click();
  }
  EXPECT_EQ(model->macros().front().folder, "Work");

  view.sidebar().nameNewFolder(a.id);
  ASSERT_TRUE(until([&] { return (prompt = shownChild<QDialog>(view, "new-folder-prompt")) != nullptr; }));
  // A name of blanks alone is no folder name: the macro stays in "Work" instead of moving to an
  // unnamed folder.
  QTest::keyClicks(prompt->findChild<QLineEdit*>("new-folder-name"), "   ");
  for (QPushButton* create : prompt->findChildren<QPushButton*>()) {
    if (create->text() == "Create") create->click();
  }
  EXPECT_EQ(model->macros().front().folder, "Work");
}

TEST_F(MainWindow, OneAlertShowsEveryProblemAndOKEmptiesThem) {
  show({named("A")});
  // Neither file exists, so each offer ends as one load error.
  model->offers().offerImport(support / "missing-one.brindlet");
  model->offers().offerImport(support / "missing-two.brindlet");
  // Both problems are awaited first, so that the alert is looked at when there is nothing more to
  // come.
  ASSERT_TRUE(until([&] { return model->session().loadErrors().size() == 2; }));
  QMessageBox* alert = nullptr;
  ASSERT_TRUE(until([&] { return (alert = openBox("problems-alert")) != nullptr; }));
  EXPECT_EQ(alert->text(), "Some things need attention");
  // One line for each problem: two of them, so one line break between.
  EXPECT_EQ(testing::informativeText(*alert).count('\n'), 1);
  alert->button(QMessageBox::Ok)->click();
  // OK empties the list in the session too, not just the alert, so the same problems don't bring
  // it up again.
  EXPECT_TRUE(model->session().loadErrors().empty());
  testing::runPostedEvents();
  EXPECT_EQ(openBox("problems-alert"), nullptr);
}

// The window shown while start-up is still finding things waits for all of them: the alert comes
// up once, holding a macro file that doesn't read and a New Mail trigger that can't be watched.
TEST_F(MainWindow, TheAlertComesUpWithEverythingStartUpFinds) {
  // The application hasn't started yet, so the test makes the macros' folder itself. The broken
  // file has to be there before start-up reads the folder.
  std::filesystem::create_directories(files().macros);
  std::ofstream(files().macros / "broken.json") << "{ not json";
  moreServices = testing::withMonitors();
  // Made before show(), so that start-up can't finish behind the test's back: the services are
  // held until release().
  testing::HeldServices held(serviceThread());
  show({testing::startedByMail()});
  // Time in which an alert that came too early would show; nothing can be waited for when the
  // right outcome is that nothing happens.
  QTest::qWait(200);
  EXPECT_EQ(openBox("problems-alert"), nullptr) << "the alert came up before start-up had told everything";
  held.release();
  QMessageBox* alert = nullptr;
  ASSERT_TRUE(until([&] { return (alert = openBox("problems-alert")) != nullptr; }));
  // Both problems are looked for in one and the same text, which is what tells one alert from two
  // in a row.
  const QString problems = testing::informativeText(*alert);
  EXPECT_TRUE(problems.contains(QStringLiteral("broken.json"))) << problems.toStdString();
  EXPECT_TRUE(problems.contains(QString::fromStdString(MailMonitor::unavailableSentence()))) << problems.toStdString();
}

// A problem found later, while the person types in a field, waits until the keyboard leaves the
// field: the keys go on there, and the alert comes up as the focus moves elsewhere. A field that
// only holds the focus, nothing typed in it, holds nothing up.
TEST_F(MainWindow, ALaterProblemWaitsUntilTheKeyboardLeavesTheFieldThePersonTypesIn) {
  MainWindowView& view = show({named("A")});
  // Until start-up has gathered its findings the alert is held back for that reason, which would
  // hide whether the focus holds it up.
  ASSERT_TRUE(until([&] { return model->session().startUpGathered(); }));
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  auto* search = shownChild<QLineEdit>(view, "sidebar-search");
  ASSERT_NE(search, nullptr);
  search->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(until([&] { return search->hasFocus(); }));
  // The field has the focus but nothing was typed, so this alert has to come up without the focus
  // moving.
  model->session().addLoadError("Couldn't read a file.");
  QMessageBox* alert = nullptr;
  ASSERT_TRUE(until([&] { return (alert = openBox("problems-alert")) != nullptr; }));
  alert->button(QMessageBox::Ok)->click();
  testing::runPostedEvents();

  // The alert took the keyboard, so the window and the field get it back before the typing starts.
  view.activateWindow();
  search->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(until([&] { return search->hasFocus(); }));
  // From here on the field counts as being typed in, the one difference from the first round.
  QTest::keyClicks(search, QStringLiteral("te"));
  model->session().addLoadError("Couldn't watch the mail.");
  QTest::qWait(100);
  EXPECT_EQ(openBox("problems-alert"), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), search);
  QTest::keyClicks(search, QStringLiteral("a"));
  // The letters follow on from "te": neither the cursor nor the text was disturbed by the problem
  // that arrived between them.
  EXPECT_EQ(search->text(), QStringLiteral("tea"));

  // The focus goes to another widget of the same window, which is enough to let the alert up.
  view.sidebar().list().setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(until([&] { return (alert = openBox("problems-alert")) != nullptr; }));
  // The first problem was emptied by its OK, so the later one stands alone.
  EXPECT_EQ(testing::informativeText(*alert), QStringLiteral("Couldn't watch the mail."));
  EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
}

// The alert blocks the window, so it takes the keyboard from it: as it shows over the active
// window, and again when a window manager makes the window active under it (XFCE's keeps it so).
// Return then answers the alert rather than going nowhere.
TEST_F(MainWindow, TheAlertTakesTheKeyboardFromTheWindowItBlocks) {
  MainWindowView& view = show({named("A")});
  ASSERT_TRUE(until([&] { return model->session().startUpGathered(); }));
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  model->session().addLoadError("Couldn't read a file.");
  QMessageBox* alert = nullptr;
  ASSERT_TRUE(until([&] { return (alert = openBox("problems-alert")) != nullptr; }));
  // Goes by the focus widget's window rather than by the alert being visible, as a box can be on
  // view while the keys still go to the window under it.
  const auto keysReachTheAlert = [&] {
    return QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == alert;
  };
  EXPECT_TRUE(until(keysReachTheAlert, std::chrono::seconds(2)));

  // Set up before the activation, so that a change made at once is counted too.
  QSignalSpy focusMoved(qApp, &QGuiApplication::focusWindowChanged);
  view.activateWindow();  // as the window manager makes it active
  // Waits until the focus has moved at all; without this the next check could pass on the focus
  // the alert still had from before.
  ASSERT_TRUE(until([&] { return !focusMoved.isEmpty(); }));
  ASSERT_TRUE(until(keysReachTheAlert, std::chrono::seconds(2))) << "the keys stayed with the blocked window";
  // Answers the alert from whichever of its widgets has the focus, and so empties the problems as
  // a click on OK does.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(until([&] { return model->session().loadErrors().empty(); }));
}

TEST_F(MainWindow, ADragLetGoOutsideTheListsEndsAndOtherTextIsRefused) {
  const Macro a = named("A");
  MainWindowView& view = show({a});
  QMimeData text;
  text.setText("hello");
  QDragEnterEvent refused(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(&view, &refused);
  EXPECT_FALSE(refused.isAccepted());

  // The text stays "hello", which was refused a moment ago: what the window goes by is the drag
  // under way in the editor's state, not what is carried.
  model->editor().beginDrag(a.id);
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(&view, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &text, Qt::LeftButton, {});
  QApplication::sendEvent(&view, &drop);
  // The drop moves no macro; it ends the drag, so no row is left marked as being dragged.
  EXPECT_EQ(model->editor().draggingMacro(), std::nullopt);
}

TEST_F(MainWindow, RowsMoveLiveUnderADragWhileNoSearchIsInEffect) {
  const Macro a = named("A");
  const Macro b = named("B");
  const Macro c = named("C", "Work");
  MainWindowView& view = show({a, b, c});
  SidebarList& list = view.sidebar().list();
  const SidebarModel& rows = view.sidebar().listModel();
  // One string for order and folders together: "B/ A/ C/Work " means B, then A, both in no folder,
  // then C in "Work".
  auto names = [&] {
    std::string text;
    for (const Macro& macro : model->macros()) text += macro.name + "/" + macro.folder + " ";
    return text;
  };
  const auto dragOver = [&](const QModelIndex& index, bool entering) { return dragOverRow(list, a, index, entering); };

  model->editor().beginDrag(a.id);
  // The move happens while the drag is still over the list, before any drop: A takes B's place and
  // B goes up.
  EXPECT_TRUE(dragOver(rows.indexOf({.kind = SidebarItem::Kind::macro, .macro = b.id}), true));
  EXPECT_EQ(names(), "B/ A/ C/Work ");
  // The fixture's own clock is moved, so a second passes between two moves without waiting for it.
  now += std::chrono::seconds(1);
  // Onto the folder's heading: first in the folder.
  EXPECT_TRUE(dragOver(rows.indexOf({.kind = SidebarItem::Kind::macro, .macro = c.id}).parent(), false));
  EXPECT_EQ(names(), "B/ A/Work C/Work ");
  model->editor().endDrag();

  // While searching no row or heading takes the drag (the window does, to end it) and nothing
  // moves.
  view.findChild<QLineEdit*>("sidebar-search")->setText("b");
  now += std::chrono::seconds(1);
  model->editor().beginDrag(b.id);
  // The result is left unread, since the window may take the drag; what counts is that the order
  // stays as it was.
  dragOver(rows.indexOf({.kind = SidebarItem::Kind::macro, .macro = b.id}).parent(), true);
  EXPECT_EQ(names(), "B/ A/Work C/Work ");
}

// The rows a live move shifts are drawn sliding from their old places to their new ones, into
// another folder too; with motion reduced they are there at once.
TEST_F(MainWindow, RowsALiveMoveShiftsSlideToTheirNewPlaces) {
  const Macro a = named("A");
  const Macro b = named("B");
  const Macro c = named("C");
  const Macro d = named("D", "Work");
  MainWindowView& view = show({a, b, c, d});
  SidebarList& list = view.sidebar().list();
  const SidebarModel& rows = view.sidebar().listModel();
  const auto row = [&](const Macro& macro) {
    return rows.indexOf({.kind = SidebarItem::Kind::macro, .macro = macro.id});
  };
  const auto drawn = [&] { return list.viewport()->grab().toImage(); };
  auto* slide = list.findChild<QVariantAnimation*>(QStringLiteral("liveMove"));
  ASSERT_NE(slide, nullptr);
  // Pending layout and paint events are dealt with first, so that only the move can change the
  // picture later.
  testing::runPostedEvents();
  // Set outright, as the slide is what is tested and a reduced-motion setting would skip it.
  Theme::setReduceMotion(false);
  model->editor().beginDrag(a.id);
  list.viewport()->repaint();

  const QImage before = drawn();
  // C's old top, to be compared with A's after the move: the model and the list's geometry change
  // at once, and only the drawing lags behind.
  const int cWas = list.visualRect(row(c)).top();
  ASSERT_TRUE(dragOverRow(list, a, row(c), true));
  ASSERT_EQ(list.visualRect(row(a)).top(), cWas) << "A is now where C was";
  EXPECT_EQ(drawn(), before) << "every row still drawn where it was";
  // The animation is set to its middle by hand, and no event loop runs between these steps, so the
  // pictures don't depend on how fast the machine is.
  slide->setCurrentTime(slide->duration() / 2);
  const QImage midway = drawn();
  EXPECT_NE(midway, before);
  slide->setCurrentTime(slide->duration());
  const QImage after = drawn();
  EXPECT_NE(after, midway);
  Theme::setReduceMotion(true);
  // Painted again with motion reduced, which gives the rows at their true places to compare the
  // end of the slide with.
  list.viewport()->repaint();
  EXPECT_EQ(drawn(), after) << "the slides end where the rows are";

  // With motion reduced, into the folder: drawn in the new places at once.
  now += std::chrono::seconds(1);
  // The heading of "Work" is the target, so A goes under another parent and not just to another
  // row.
  ASSERT_TRUE(dragOverRow(list, a, row(d).parent(), false));
  ASSERT_EQ(row(a).parent(), row(d).parent()) << "A is in Work";
  // With motion reduced the slide isn't started at all, rather than run and hidden.
  EXPECT_EQ(slide->state(), QAbstractAnimation::Stopped);
  const QImage moved = drawn();
  EXPECT_NE(moved, after);
  Theme::setReduceMotion(false);
  list.viewport()->repaint();
  // Allowing motion again changes nothing: no slide was left waiting to be played.
  EXPECT_EQ(drawn(), moved);
  model->editor().endDrag();
}

TEST_F(MainWindow, AnExchangeFileDroppedOnTheListIsOfferedAndOtherFilesAreRefused) {
  const Macro shared = named("Shared");
  MainWindowView& view = show({named("A")});
  AtomicFile::write(support / "share.brindlet", MacroExchange::exportMacro(shared));
  SidebarList& list = view.sidebar().list();
  // Plays a whole drop, enter first. A refused enter ends it there, as a desktop sends no drop to
  // a place that refused the drag.
  auto drop = [&](const std::vector<std::filesystem::path>& files) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const auto& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    mime.setUrls(urls);
    const QPoint at = list.viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(list.viewport(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(list.viewport(), &dropped);
    return dropped.isAccepted();
  };
  // A drop with no exchange file in it is turned away on entering, so nothing is offered.
  EXPECT_FALSE(drop({support / "notes.txt"}));
  EXPECT_FALSE(model->offers().pendingImport());
  // One exchange file among others is enough for the drop to be taken, and it is the one that is
  // offered.
  EXPECT_TRUE(drop({support / "notes.txt", support / "share.brindlet"}));
  // The file is read after the drop was accepted, so the offer comes later than the return value.
  ASSERT_TRUE(until([&] { return model->offers().pendingImport().has_value(); }));
  EXPECT_EQ(model->offers().pendingImport()->macro.name, "Shared");
}

TEST_F(MainWindow, TimerRowsTickWhileShownAndTheirButtonStopsThem) {
  const Macro brew = teaTimer();
  MainWindowView& view = show({brew});
  SidebarList& list = view.sidebar().list();
  // With no timer running there is nothing to count down, so the list keeps no ticking going.
  EXPECT_FALSE(list.isTicking());
  model->run(brew.id);
  ASSERT_TRUE(until([&] { return !model->timers().running().empty(); }));
  ASSERT_TRUE(until([&] { return list.isTicking(); }));
  const QModelIndex row = view.sidebar().listModel().timerRows().front();
  EXPECT_EQ(row.data().toString(), "Tea");
  EXPECT_EQ(row.parent().data().toString(), "Timers");

  view.hide();
  // The timer itself goes on while the window is hidden; only the repainting for it stops, and it
  // starts again as the window shows.
  EXPECT_FALSE(list.isTicking());
  view.show();
  EXPECT_TRUE(list.isTicking());

  // Worked out from the row's rectangle by the delegate's own function, so the test follows the
  // button wherever the delegate places it.
  const QPoint stop = SidebarRowDelegate::stopButton(list.visualRect(row)).center();
  // Sent by hand instead of resting the pointer there, which would mean waiting for the tool tip's
  // delay.
  QHelpEvent tip(QEvent::ToolTip, stop, list.viewport()->mapToGlobal(stop));
  QApplication::sendEvent(list.viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), "Stop this timer. Nothing is triggered.");
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, stop);
  EXPECT_TRUE(until([&] { return model->timers().running().empty(); }));
  // The last timer is gone, so the ticking ends with it although the window is still on view.
  EXPECT_TRUE(until([&] { return !list.isTicking(); }));
}

TEST_F(MainWindow, ATimersStopButtonIsReachedByTheKeyboardAndByAssistiveTechnology) {
  const Macro brew = teaTimer();
  MainWindowView& view = show({brew});
  SidebarList& list = view.sidebar().list();
  model->run(brew.id);
  ASSERT_TRUE(until([&] { return !model->timers().running().empty(); }));
  QAccessibleInterface* spoken = nullptr;
  // Asked for again until it is there, since the element can only exist once the timer's row has
  // reached the list.
  ASSERT_TRUE(until([&] { return (spoken = spokenElement(view, "Stop the timer Tea")) != nullptr; }));
  EXPECT_EQ(spoken->role(), QAccessible::Button);
  // The explanation may come from the element's help text; where that is empty, the widget's tool
  // tip is read instead.
  EXPECT_EQ(spoken->text(QAccessible::Help).isEmpty() ? spoken->object()->property("toolTip").toString()
                                                      : spoken->text(QAccessible::Help),
            "Stop this timer. Nothing is triggered.");
  // It stands where the row paints its symbol.
  const QRect painted = SidebarRowDelegate::stopButton(list.visualRect(view.sidebar().listModel().timerRows().front()));
  auto* button = qobject_cast<QWidget*>(spoken->object());
  ASSERT_NE(button, nullptr);
  // The real button has to cover the painted symbol but may be larger. Both are mapped to the
  // window, as they have different parents.
  EXPECT_TRUE(QRect(button->mapTo(&view, QPoint()), button->size())
                  .contains(QRect(list.viewport()->mapTo(&view, painted.topLeft()), painted.size())));

  // The arrow keys pass over the timer's row, which can't be selected; then Tab, then Space.
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  list.setFocus();
  for (int press = 0; press < 6; ++press) QTest::keyClick(&list, Qt::Key_Down);
  for (int press = 0; press < 6; ++press) QTest::keyClick(&list, Qt::Key_Up);
  QTest::keyClick(&list, Qt::Key_Tab);
  // The same widget that was found by its spoken name, so the keyboard and assistive technology
  // reach one button, not two.
  ASSERT_EQ(QApplication::focusWidget(), button);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_TRUE(until([&] { return model->timers().running().empty(); }));
  // The button has to go with the timer, or a screen reader would still offer to stop it.
  EXPECT_TRUE(until([&] { return spokenElement(view, "Stop the timer Tea") == nullptr; }));
}

TEST_F(MainWindow, ThePinAndTheMoonAreNamedAndThePinExplainsItself) {
  Macro pinned = named("Pinned one");
  pinned.isPinned = true;
  Macro resting = named("Resting");
  // Counted from the fixture's clock, which the application goes by, so the macro is snoozed
  // throughout the test.
  resting.snoozedUntil = now + std::chrono::hours(2);
  MainWindowView& view = show({pinned, resting});
  ASSERT_TRUE(until([&] { return spokenElement(view, "Pinned") != nullptr && spokenElement(view, "Snoozed") != nullptr; }));
  SidebarList& list = view.sidebar().list();
  const QModelIndex row = view.sidebar().listModel().indexOf({.kind = SidebarItem::Kind::macro, .macro = pinned.id});
  // Mark 0 is the first place for a mark in the row; the pin is the one mark this macro has.
  const QPoint pin = SidebarRowDelegate::markPlace(list.visualRect(row), 0).center();
  QHelpEvent tip(QEvent::ToolTip, pin, list.viewport()->mapToGlobal(pin));
  QApplication::sendEvent(list.viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), "Pinned to the top of the tray's menu");

  model->update(pinned.id, [](Macro& m) { m.isPinned = false; });
  // The spoken mark has to follow the model as the painted one does, or it would go on naming a
  // pin that is gone.
  EXPECT_TRUE(until([&] { return spokenElement(view, "Pinned") == nullptr; }));
}

TEST_F(MainWindow, TheRunningMarkTurnsUnlessTheDesktopAsksForLessMotion) {
  Macro slow = named("Slow");
  // Ten minutes, so that the run can't end by itself while the mark is being watched.
  slow.actions = {Step{.type = "wait", .name = "w", .params = {{"seconds", Value(600.0)}}}};
  MainWindowView& view = show({slow});
  SidebarList& list = view.sidebar().list();
  EXPECT_FALSE(list.isSpinning());
  model->run(slow.id);
  ASSERT_TRUE(until([&] { return model->isRunning(slow.id); }));
  EXPECT_TRUE(until([&] { return list.isSpinning(); }));
  view.hide();
  // A hidden window has no use for the animation, though the macro goes on running.
  EXPECT_TRUE(until([&] { return !list.isSpinning(); }));

  // Set while the window is hidden, so that showing it is what would start the mark turning, and
  // has to leave it at rest.
  Theme::setReduceMotion(true);
  view.show();
  testing::runPostedEvents();
  EXPECT_FALSE(list.isSpinning());
  // Shared by the whole process, so it is set back before the test ends.
  Theme::setReduceMotion(false);
  model->stop(slow.id);
  EXPECT_TRUE(until([&] { return !model->isRunning(slow.id) && !list.isSpinning(); }));
}

// A warning in the status bar keeps its words whole beside a waiting update, whose button then
// shows only its symbol.
TEST_F(MainWindow, TheStatusBarsWarningIsNotCutBesideTheUpdateButton) {
  auto accessibility = std::make_shared<testing::FakeAccessibility>();
  // Refused, while the macro's window trigger needs it: this is the one permission the status
  // button counts.
  accessibility->granted = false;
  moreServices = [accessibility](ApplicationServices& services, const ApplicationCallbacks&, asio::any_io_executor) {
    services.permissions = std::make_shared<Permissions>(PermissionPorts{.accessibility = accessibility});
  };
  Macro windows = named("Windows");
  windows.triggers = {TriggerConfig{.type = "window"}};
  saveInOrder({windows});
  AppModel& app = start();
  app.session().setShowOnboarding(false);
  // Made here rather than by show(), as it needs an update that is ready to install. Being local,
  // it is destroyed before the fixture takes the application down.
  MainWindowView view(app, {}, HostedViews{.update = {.currentVersion = "1.4.2", .ready = UpdateService::Ready{.version = "1.5.0", .notes = {}}}});
  view.resize(1120, 740);
  view.show();
  auto* status = view.findChild<QToolButton*>("sidebar-status-button");
  auto* update = view.findChild<QToolButton*>("sidebar-update");
  ASSERT_TRUE(until([&] { return status->text() == "1 permission needed"; })) << status->text().toStdString();
  ASSERT_TRUE(update->isVisible());
  testing::runPostedEvents();
  // The size hint is what the button needs for its whole text, so a width below it would mean that
  // the words are cut.
  EXPECT_GE(status->width(), status->sizeHint().width()) << "its words are cut";
  // The words left the button's face, but its accessible name still says what it is.
  EXPECT_EQ(update->accessibleName(), "Update");
}

TEST_F(MainWindow, TheStatusButtonOpensTheSettingsOnItsPage) {
  saveInOrder({named("A")});
  AppModel& app = start();
  app.session().setShowOnboarding(false);
  // Declared before the window, whose callback writes to it, so that it outlives the window.
  std::vector<std::string> opened;
  MainWindowView view(app, {}, HostedViews{.openSettings = [&](const std::string& tab) { opened.push_back(tab); }});
  view.show();
  auto* status = view.findChild<QToolButton*>("sidebar-status-button");
  ASSERT_NE(status, nullptr);
  // With nothing to warn about, the button is the plain way to the settings, which it opens on
  // "general".
  EXPECT_EQ(status->text(), "Settings");
  status->click();
  EXPECT_EQ(opened, std::vector<std::string>{"general"});
  auto* paused = view.findChild<QWidget*>("sidebar-paused");
  EXPECT_FALSE(paused->isVisible());
  app.session().setPaused(true);
  EXPECT_TRUE(paused->isVisible());
  // The word beside the theme's pause symbol, not a character the font may not have.
  QStringList words;
  int pictures = 0;
  // The label with the word and the one with the picture are counted apart: a pause sign written
  // as a character would show up among the words.
  for (const QLabel* part : paused->findChildren<QLabel*>()) {
    if (!part->text().isEmpty()) words << part->text();
    if (!part->pixmap().isNull()) ++pictures;
  }
  EXPECT_EQ(words, QStringList{"Paused"});
  EXPECT_EQ(pictures, 1);
}

}  // namespace
}  // namespace brindlet
