// The first-run guide by keyboard alone and by assistive technology alone: each page opens with
// the focus on its default button, the answers are radio buttons that take the focus and the
// arrows, Return goes on from anywhere, and a review that arrives meanwhile opens over the guide.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "app/app_fixture.h"
#include "core/extras/onboarding_guide.h"
#include "exchange/macro_exchange.h"
#include "gui/extras/choice_row.h"
#include "gui/extras/onboarding_view.h"
#include "gui/fields/app_field.h"
#include "gui/fields/hotkey_field.h"
#include "gui/fields/time_field.h"
#include "gui/gui_application.h"
#include "gui/shown_widget.h"
#include "gui/main_window/review_sheet.h"
#include "gui/scenes/brindlet_app.h"
#include "model/macro.h"
#include "base/atomic_file.h"

namespace brindlet {
namespace {

using testing::shownWidget;

// The first accessible object under `root`, depth first, that is showing and passes `wanted`.
QAccessibleInterface* accessibleWhere(QAccessibleInterface* root, const std::function<bool(QAccessibleInterface*)>& wanted) {
  if (root == nullptr || root->state().invisible) return nullptr;
  if (wanted(root)) return root;
  for (int index = 0; index < root->childCount(); ++index) {
    if (QAccessibleInterface* found = accessibleWhere(root->child(index), wanted)) return found;
  }
  return nullptr;
}

QAccessibleInterface* accessibleNamed(QWidget& window, QAccessible::Role role, const QString& name) {
  return accessibleWhere(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface* it) {
    return it->role() == role && it->text(QAccessible::Name) == name;
  });
}

class FirstRunGuideReach : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  OnboardingView& openGuide() {
    app = &start();
    scenes = std::make_unique<BrindletApp>(*app, app->defaults(), serviceThread());
    scenes->showEditor();
    EXPECT_TRUE(until([] { return shownWidget<OnboardingView>() != nullptr; }));
    OnboardingView* view = shownWidget<OnboardingView>();
    view->activateWindow();
    guide = view->findChild<OnboardingGuide*>();
    return *view;
  }

  // What a key press does where the keyboard's focus is.
  static void press(OnboardingView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = view.focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, modifiers);
  }

  const Macro* macroNamed(const std::string& name) const {
    for (const Macro& macro : app->macros()) {
      if (macro.name == name) return &macro;
    }
    return nullptr;
  }

  AppModel* app = nullptr;
  std::unique_ptr<BrindletApp> scenes;
  OnboardingGuide* guide = nullptr;
};

TEST_F(FirstRunGuideReach, EachPageOpensWithTheFocusOnItsDefaultButton) {
  OnboardingView& view = openGuide();
  auto* right = view.findChild<QPushButton*>(QStringLiteral("right"));
  EXPECT_EQ(view.focusWidget(), right);
  EXPECT_TRUE(right->isDefault());
  press(view, Qt::Key_Return);
  ASSERT_EQ(guide->page(), 1);  // "Make My First Macro", not "Skip the Guide"
  EXPECT_TRUE(app->session().showOnboarding());
  EXPECT_EQ(view.focusWidget(), right);
  EXPECT_EQ(right->text(), QStringLiteral("Continue"));
}

// The guide can't be dismissed, so its window offers the window manager no close button, and
// Escape leaves it open.
TEST_F(FirstRunGuideReach, TheWindowOffersNoCloseItWouldRefuse) {
  OnboardingView& view = openGuide();
  EXPECT_TRUE(view.windowFlags().testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  press(view, Qt::Key_Escape);
  EXPECT_TRUE(view.isVisible());
  EXPECT_TRUE(app->session().showOnboarding());
}

// Tab goes from a chosen answer to what it holds, and Shift+Tab back, whatever the field is.
TEST_F(FirstRunGuideReach, TabGoesFromAnAnswerToWhatItHolds) {
  OnboardingView& view = openGuide();
  press(view, Qt::Key_Return);
  ASSERT_EQ(guide->page(), 1);
  const auto choose = [&](const QString& title) -> ChoiceRow* {
    for (ChoiceRow* row : view.findChildren<ChoiceRow*>()) {
      if (row->isVisible() && row->text() == title) {
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 12));
        return row;
      }
    }
    return nullptr;
  };
  struct Case {
    int page;
    QString answer;
    std::function<bool(QWidget*)> holds;
  };
  const std::vector<Case> cases{
      {1, QStringLiteral("Open an app"), [](QWidget* w) { return qobject_cast<AppField*>(w) != nullptr; }},
      {1, QStringLiteral("Say something out loud"), [](QWidget* w) { return qobject_cast<QLineEdit*>(w) != nullptr; }},
      // Last on its page: its message is there already, so Return goes on.
      {1, QStringLiteral("Show a notification"), [](QWidget* w) { return qobject_cast<QLineEdit*>(w) != nullptr; }},
      {2, QStringLiteral("When I press a keyboard shortcut"),
       [](QWidget* w) {
         auto* field = qobject_cast<HotkeyField*>(w->parentWidget());
         return field != nullptr && w == field->recordButton();
       }},
      {2, QStringLiteral("At a time of day"),
       [](QWidget* w) { return qobject_cast<TimeField*>(w) != nullptr || qobject_cast<TimeField*>(w->parentWidget()); }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.answer.toStdString());
    if (guide->page() < each.page) press(view, Qt::Key_Return);
    ASSERT_EQ(guide->page(), each.page);
    ChoiceRow* row = choose(each.answer);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isChecked());
    row->setFocus(Qt::TabFocusReason);
    press(view, Qt::Key_Tab);
    EXPECT_TRUE(each.holds(view.focusWidget())) << view.focusWidget()->metaObject()->className();
    press(view, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(view.focusWidget(), row);
  }
}

// The answers as a screen reader meets them; the page dots say which page shows.
TEST_F(FirstRunGuideReach, TheAnswersAreRadioButtonsAndTheDotsNameTheirPages) {
  OnboardingView& view = openGuide();
  EXPECT_NE(accessibleNamed(view, QAccessible::Graphic, QStringLiteral("Page 1 of 4")), nullptr);
  EXPECT_EQ(accessibleNamed(view, QAccessible::Graphic, QStringLiteral("Page 1 of 4"))->text(QAccessible::Description),
            QStringLiteral("This page"));
  view.findChild<QPushButton*>(QStringLiteral("right"))->click();
  QAccessibleInterface* notify = accessibleNamed(view, QAccessible::RadioButton, QStringLiteral("Show a notification"));
  QAccessibleInterface* speak = accessibleNamed(view, QAccessible::RadioButton, QStringLiteral("Say something out loud"));
  ASSERT_NE(notify, nullptr);
  ASSERT_NE(speak, nullptr);
  EXPECT_TRUE(notify->state().checkable);
  EXPECT_TRUE(notify->state().checked);
  EXPECT_FALSE(speak->state().checked);
  EXPECT_TRUE(speak->state().focusable);
  EXPECT_TRUE(speak->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  EXPECT_EQ(accessibleNamed(view, QAccessible::Graphic, QStringLiteral("Page 2 of 4"))->text(QAccessible::Description),
            QStringLiteral("This page"));
}

// Tab order from the footer back into the answers, the arrows to choose, Tab into the chosen
// answer's field, and Return from there on to the end.
TEST_F(FirstRunGuideReach, TheGuideIsFinishedByKeyboardAlone) {
  OnboardingView& view = openGuide();
  press(view, Qt::Key_Return);
  ASSERT_EQ(guide->page(), 1);
  for (int step = 0; step < 8 && qobject_cast<ChoiceRow*>(view.focusWidget()) == nullptr; ++step) {
    press(view, Qt::Key_Tab, Qt::ShiftModifier);
  }
  auto* row = qobject_cast<ChoiceRow*>(view.focusWidget());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(), QStringLiteral("Show a notification"));
  press(view, Qt::Key_Down);
  EXPECT_EQ(guide->draft().action, OnboardingDraft::Action::speak);
  press(view, Qt::Key_Tab);
  auto* spoken = qobject_cast<QLineEdit*>(view.focusWidget());
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->accessibleName(), QStringLiteral("What to say"));
  QTest::keyClicks(spoken, QStringLiteral("Hello by keys"));
  press(view, Qt::Key_Return);
  ASSERT_EQ(guide->page(), 2);
  press(view, Qt::Key_Return);  // "Create It" with the start the guide offers first
  ASSERT_TRUE(until([&] { return guide->page() == 3; }));
  for (int step = 0; step < 4 && qobject_cast<QLineEdit*>(view.focusWidget()) == nullptr; ++step) {
    press(view, Qt::Key_Tab, Qt::ShiftModifier);
  }
  ASSERT_EQ(view.focusWidget()->objectName(), QStringLiteral("name"));
  QTest::keyClicks(view.focusWidget(), QStringLiteral("Said by Keys"));  // over the whole name
  press(view, Qt::Key_Return);
  ASSERT_TRUE(until([] { return shownWidget<OnboardingView>() == nullptr; }));
  const Macro* made = macroNamed("Said by Keys");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->actions.size(), 1U);
  EXPECT_EQ(made->actions.front().params.at("text"), Value("Hello by keys"));
}

TEST_F(FirstRunGuideReach, TheGuideIsFinishedByAssistiveActionsAlone) {
  OnboardingView& view = openGuide();
  // A press is an animated click: the next page's answers show a moment later.
  const auto act = [&](QAccessible::Role role, const QString& name, const QString& action) {
    ASSERT_TRUE(until([&] { return accessibleNamed(view, role, name) != nullptr; })) << name.toStdString();
    QAccessibleInterface* found = accessibleNamed(view, role, name);
    ASSERT_TRUE(found->actionInterface()->actionNames().contains(action)) << name.toStdString();
    found->actionInterface()->doAction(action);
  };
  // A text set as a screen reader sets it, through the field's editable text.
  const auto setText = [&](const QString& field, const QString& text) {
    QAccessibleInterface* found = accessibleNamed(view, QAccessible::EditableText, field);
    ASSERT_NE(found, nullptr) << field.toStdString();
    found->editableTextInterface()->replaceText(0, found->textInterface()->characterCount(), text);
  };
  const QString press = QAccessibleActionInterface::pressAction();
  const QString toggle = QAccessibleActionInterface::toggleAction();
  act(QAccessible::Button, QStringLiteral("Make My First Macro"), press);
  act(QAccessible::RadioButton, QStringLiteral("Say something out loud"), toggle);
  EXPECT_EQ(guide->draft().action, OnboardingDraft::Action::speak);
  EXPECT_TRUE(accessibleNamed(view, QAccessible::RadioButton, QStringLiteral("Say something out loud"))->state().checked);
  EXPECT_FALSE(accessibleNamed(view, QAccessible::RadioButton, QStringLiteral("Show a notification"))->state().checked);
  // Toggling the chosen answer again leaves it chosen.
  act(QAccessible::RadioButton, QStringLiteral("Say something out loud"), toggle);
  EXPECT_EQ(guide->draft().action, OnboardingDraft::Action::speak);
  setText(QStringLiteral("What to say"), QStringLiteral("Hello by actions"));
  EXPECT_EQ(guide->draft().spoken, "Hello by actions");
  act(QAccessible::Button, QStringLiteral("Continue"), press);
  act(QAccessible::RadioButton, QStringLiteral("At a time of day"), toggle);
  EXPECT_EQ(guide->draft().start, OnboardingDraft::Start::time);
  act(QAccessible::Button, QStringLiteral("Create It"), press);
  ASSERT_TRUE(until([&] { return guide->page() == 3; }));
  setText(QStringLiteral("Name"), QStringLiteral("Timed by Actions"));
  act(QAccessible::Button, QStringLiteral("Done"), press);
  ASSERT_TRUE(until([] { return shownWidget<OnboardingView>() == nullptr; }));
  const Macro* made = macroNamed("Timed by Actions");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->actions.size(), 1U);
  EXPECT_EQ(made->actions.front().type, "speak");
  EXPECT_EQ(made->actions.front().params.at("text"), Value("Hello by actions"));
  ASSERT_EQ(made->triggers.size(), 1U);
  EXPECT_EQ(made->triggers.front().type, "time");
}

// A file opened during the first start: its review opens over the guide, the guide answers
// again once the review is decided, and a review open when the guide closes stays.
TEST_F(FirstRunGuideReach, AReviewOpensOverTheGuideWhichAnswersAgainAfterwards) {
  OnboardingView& view = openGuide();
  Macro shared;
  shared.name = "Shared";
  AtomicFile::write(support / "shared.brindlet", MacroExchange::exportMacro(shared));
  const auto offer = [&] {
    app->offers().offerImport(support / "shared.brindlet");
    EXPECT_TRUE(until([] { return shownWidget<ReviewSheet>() != nullptr; }));
    return shownWidget<ReviewSheet>();
  };
  ReviewSheet* review = offer();
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->parentWidget(), &view);
  ASSERT_NE(review->windowHandle(), nullptr);
  EXPECT_EQ(review->windowHandle()->transientParent(), view.windowHandle());
  review->findChild<QPushButton*>(QStringLiteral("decline"))->click();
  ASSERT_TRUE(until([] { return shownWidget<ReviewSheet>() == nullptr; }));
  view.activateWindow();
  press(view, Qt::Key_Return);
  EXPECT_EQ(guide->page(), 1);

  review = offer();
  ASSERT_NE(review, nullptr);
  QPointer<ReviewSheet> kept(review);
  app->session().setShowOnboarding(false);
  ASSERT_TRUE(until([] { return shownWidget<OnboardingView>() == nullptr; }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->isVisible());
  EXPECT_TRUE(app->offers().pendingImport().has_value());
}

}  // namespace
}  // namespace brindlet
