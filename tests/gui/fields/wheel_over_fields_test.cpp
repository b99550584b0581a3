// The wheel over a settings form that scrolls: a field without the keyboard focus changes
// nothing and the page scrolls; the focused field takes the wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "actions/sounds.h"
#include "gui/fields/param_form.h"
#include "gui/fields/time_field.h"
#include "gui/gui_application.h"
#include "gui/listed_choices.h"
#include "gui/kit/wheel_needs_focus.h"

namespace brindlet {
namespace {

// Notches of the wheel over the middle of `widget`, delivered as the window system delivers
// them: to the innermost widget there, and on to its parents while they ignore it.
void turnWheel(QWidget& widget, int notches, int step = -120) {
  const QPoint middle = widget.rect().center();
  QWidget* under = widget.childAt(middle);
  QWidget& target = under != nullptr ? *under : widget;
  const QPoint at = target.mapFrom(&widget, middle);
  for (int notch = 0; notch < notches; ++notch) {
    QWheelEvent event(QPointF(at), QPointF(target.mapToGlobal(at)), QPoint(), QPoint(0, step), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() would mark it as the program's own, which Qt hands to no parent.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(&target, &event);
  }
}

// The control a setting's row shows: the editor's first shown child, or the editor itself.
QWidget* control(QWidget& editor) {
  for (QWidget* child : editor.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isVisible()) return child;
  }
  return &editor;
}

struct WheelOverFields : ::testing::Test {
  WheelOverFields() {
    Kit::wheelNeedsFocus(*qApp);
    first.name = "First";
    second.name = "Second";
    params = {{"sound", Value("Glass")},
              {"at", Value("08:30")},
              {"macro", Value(first.id.string())},
              {"count", Value(3)},
              {"days", Value::list({2, 3})}};
    choices.listedMacros = {first, second};
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    form = new ParamForm(
        {{.key = "sound", .label = "Sound", .kind = ParamKind::choice(Sounds::choices())},
         {.key = "at", .label = "At", .kind = ParamKind::time()},
         {.key = "macro", .label = "Macro", .kind = ParamKind::macro()},
         {.key = "count", .label = "Times", .kind = ParamKind::number()},
         {.key = "wait", .label = "Wait", .kind = ParamKind::boolean()},
         {.key = "days", .label = "On", .kind = ParamKind::weekdays()}},
        {[this] { return params; }, [this](const Value::Dict& written) { params = written; }}, {}, &choices, page);
    form->refresh({});
    elsewhere = new QLineEdit(page);
    column->addWidget(elsewhere);
    column->addWidget(form);
    column->addSpacing(2000);  // room to scroll
    area.setWidget(page);
    area.setWidgetResizable(true);
    area.resize(420, 300);
    area.show();
  }

  bool application = (testing::ensureGuiApplication(), true);
  Macro first;
  Macro second;
  testing::ListedChoices choices;
  Value::Dict params;
  ParamForm* form = nullptr;
  QLineEdit* elsewhere = nullptr;  // where the keyboard focus is
  QScrollArea area;
};

TEST_F(WheelOverFields, AFieldWithoutTheFocusChangesNothingAndThePageScrolls) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  elsewhere->setFocus();
  QTRY_VERIFY(elsewhere->hasFocus());
  const Value::Dict stored = params;
  for (const char* key : {"sound", "at", "macro", "count", "wait", "days"}) {
    SCOPED_TRACE(key);
    QWidget* editor = form->editor(key);
    ASSERT_NE(editor, nullptr);
    QWidget* field = control(*editor);
    area.verticalScrollBar()->setValue(0);
    const int before = area.verticalScrollBar()->value();
    turnWheel(*field, 3);
    EXPECT_EQ(params, stored);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_GT(area.verticalScrollBar()->value(), before);
  }
}

TEST_F(WheelOverFields, TheFocusedFieldTakesTheWheel) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  auto* time = form->editor("at")->findChild<TimeField*>();
  ASSERT_NE(time, nullptr);
  time->setFocus();
  QTRY_VERIFY(time->hasFocus());
  turnWheel(*time, 1, 120);
  EXPECT_NE(params.at("at"), Value("08:30"));
}

}  // namespace
}  // namespace brindlet
