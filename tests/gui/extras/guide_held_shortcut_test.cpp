// The first-run guide's shortcut page with a shortcut the desktop or another app holds: the guide
// gives the shortcut back as it goes, which changes what the desktop refuses, and that change
// must never reach a view being destroyed, whichever way the page is left.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "catalogue/hotkey.h"
#include "core/extras/onboarding_guide.h"
#include "gui/extras/choice_row.h"
#include "gui/extras/onboarding_view.h"
#include "gui/fields/hotkey_field.h"
#include "gui/gui_application.h"
#include "gui/scenes/brindlet_app.h"
#include "gui/shown_widget.h"

namespace brindlet {
namespace {

using testing::shownWidget;

class GuideHeldShortcut : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  // The guide at its shortcut page with Ctrl+Alt+T recorded, which the desktop refuses.
  OnboardingView* guideWithAHeldShortcut() {
    refusedShortcut = "\u2325\u2318T";
    app = &start();
    scenes = std::make_unique<BrindletApp>(*app, app->defaults(), serviceThread());
    scenes->showEditor();
    if (!until([] { return shownWidget<OnboardingView>() != nullptr; })) return nullptr;
    auto* view = shownWidget<OnboardingView>();
    auto* right = view->findChild<QPushButton*>(QStringLiteral("right"));
    right->click();
    right->click();
    auto* hotkey = view->findChild<HotkeyField*>();
    for (QWidget* widget = hotkey; widget != nullptr; widget = widget->parentWidget()) {
      if (auto* row = qobject_cast<ChoiceRow*>(widget)) QTest::mouseClick(row, Qt::LeftButton);
    }
    hotkey->recordButton()->click();
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    return view->findChild<OnboardingGuide*>()->shortcutProblem() ? view : nullptr;
  }

  AppModel* app = nullptr;
  std::unique_ptr<BrindletApp> scenes;
};

// One way of leaving the page; `endsTheGuide` when it is the person's own end of the guide.
struct Leaving {
  const char* way;
  std::function<void(OnboardingView&, std::unique_ptr<BrindletApp>&)> leave;
  bool endsTheGuide;
};

void click(OnboardingView& view, const char* name) { view.findChild<QPushButton*>(QString::fromUtf8(name))->click(); }

const std::vector<Leaving>& leavings() {
  static const std::vector<Leaving> all{
      {"BackBackSkip",
       [](OnboardingView& view, std::unique_ptr<BrindletApp>&) {
         click(view, "left");
         click(view, "left");
         click(view, "left");
       },
       true},
      // Escape leaves the guide where it is; the program's end then closes it.
      {"EscapeThenQuit",
       [](OnboardingView& view, std::unique_ptr<BrindletApp>& scenes) {
         QTest::keyClick(&view, Qt::Key_Escape);
         EXPECT_TRUE(view.isVisible());
         scenes.reset();
       },
       false},
      // The tray's Quit and SIGTERM end the same way: the windows go with the guide on its page.
      {"Quit", [](OnboardingView&, std::unique_ptr<BrindletApp>& scenes) { scenes.reset(); }, false},
  };
  return all;
}

class GuideHeldShortcutLeft : public GuideHeldShortcut, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(GuideHeldShortcutLeft, EndsTheGuideCleanlyAndGivesTheShortcutBack) {
  const Leaving& leaving = leavings()[GetParam()];
  OnboardingView* view = guideWithAHeldShortcut();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(app->shortcuts().conflicts().empty());
  QPointer<OnboardingView> shown(view);
  leaving.leave(*view, scenes);
  testing::runPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull());
  EXPECT_TRUE(app->shortcuts().conflicts().empty()) << "the shortcut is given back";
  EXPECT_EQ(app->session().showOnboarding(), !leaving.endsTheGuide);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, GuideHeldShortcutLeft, ::testing::Range<std::size_t>(0, 3),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(leavings()[info.param].way);
                         });

}  // namespace
}  // namespace brindlet
